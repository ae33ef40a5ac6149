#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instala as dependências do Debian 12 por perfis, para que `make run` não traga o que só os testes
# usam (o mingw-w64 e o wine, sozinhos, passam de 1 GB).
#   (sem argumentos)  compilar e jogar: o que `make run` instala
#   --pacote          e ainda o que `make package` usa (dpkg-shlibdeps, file)
#   --testes          e ainda o que `make test` acrescenta (inclui o perfil do pacote)
#   --fuzz            e ainda o clang do `make fuzz`
# Os perfis somam-se. Idempotente: só chama o apt quando falta algum pacote. Como root ou com sudo.
set -euo pipefail

# Compilar e correr. O GoogleTest entra aqui porque a configuração do CMake o exige; as traduções do
# Qt vão para os recursos do programa; as fontes são as de referência das medidas das janelas e do PDF.
PACOTES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev qt6-translations-l10n
  googletest libgtest-dev libgmock-dev
  zlib1g-dev libfreetype-dev libharfbuzz-dev libfontconfig-dev
  fonts-liberation2 fonts-wine fonts-crosextra-carlito fonts-dejavu-core
)
PACOTE=(dpkg-dev file)
TESTES=(
  "${PACOTE[@]}"
  libbenchmark-dev
  qpdf poppler-utils
  mingw-w64 wine64
  xvfb xauth xdotool locales
  dbus-daemon at-spi2-core python3-pyatspi
  lintian appstream
)
FUZZ=(clang libclang-rt-14-dev)

for perfil in "$@"; do
  case "$perfil" in
    --pacote) PACOTES+=("${PACOTE[@]}") ;;
    --testes) PACOTES+=("${TESTES[@]}") ;;
    --fuzz) PACOTES+=("${FUZZ[@]}") ;;
    *) echo "install-deps.sh: perfil desconhecido: $perfil (--pacote, --testes, --fuzz)" >&2; exit 2 ;;
  esac
done

em_falta=()
for p in "${PACOTES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    em_falta+=("$p")
  fi
done
[ ${#em_falta[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
echo "A instalar: ${em_falta[*]}"
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${em_falta[@]}"
