# Fontes que viajam dentro do executável: o ecrã e o PDF usam estes bytes, seja qual for a máquina.
# Vêm dos pacotes de fontes do Debian (scripts/install-deps.sh) e entram num recurso do Qt sem
# compressão, para serem lidas no próprio executável sem cópia. As licenças estão em fontes/.
#
# Define VELMORA_QRC_FONTES, o .qrc gerado, para juntar às fontes da biblioteca que o usa.

# Pasta de cada pacote e os ficheiros que se levam dela; no recurso ficam com o mesmo nome.
set(_velmora_pasta_wine /usr/share/wine/fonts)                       # fonts-wine
set(_velmora_pasta_liberation /usr/share/fonts/truetype/liberation2) # fonts-liberation2
set(_velmora_pasta_carlito /usr/share/fonts/truetype/crosextra)      # fonts-crosextra-carlito
set(_velmora_pasta_dejavu /usr/share/fonts/truetype/dejavu)          # fonts-dejavu-core
set(_velmora_fontes
  "tahoma.ttf|${_velmora_pasta_wine}"
  "tahomabd.ttf|${_velmora_pasta_wine}"
  "LiberationSans-Regular.ttf|${_velmora_pasta_liberation}"
  "LiberationSans-Bold.ttf|${_velmora_pasta_liberation}"
  "Carlito-Regular.ttf|${_velmora_pasta_carlito}"
  "DejaVuSans.ttf|${_velmora_pasta_dejavu}"
  "DejaVuSans-Bold.ttf|${_velmora_pasta_dejavu}"
)

set(_velmora_qrc_ficheiros "")
foreach(_entrada IN LISTS _velmora_fontes)
  string(REPLACE "|" ";" _partes "${_entrada}")
  list(GET _partes 0 _nome)
  list(GET _partes 1 _pasta)
  string(MAKE_C_IDENTIFIER "VELMORA_FONTE_${_nome}" _variavel)
  find_file(${_variavel} ${_nome} PATHS ${_pasta} NO_DEFAULT_PATH)
  if(NOT ${_variavel})
    message(FATAL_ERROR "Fonte ${_nome} não encontrada em ${_pasta}: corra scripts/install-deps.sh "
                        "ou indique o ficheiro com -D${_variavel}=...")
  endif()
  # O Qt só lê sem cópia um recurso guardado sem compressão.
  string(APPEND _velmora_qrc_ficheiros
    "    <file alias=\"${_nome}\" compression-algorithm=\"none\">${${_variavel}}</file>\n")
endforeach()

set(VELMORA_QRC_FONTES ${CMAKE_CURRENT_BINARY_DIR}/fontes.qrc)
file(CONFIGURE OUTPUT ${VELMORA_QRC_FONTES} CONTENT
"<!DOCTYPE RCC>
<RCC version=\"1.0\">
  <qresource prefix=\"/fontes\">
${_velmora_qrc_ficheiros}  </qresource>
</RCC>
" @ONLY)
