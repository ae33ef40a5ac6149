#!/usr/bin/env bash
# Corre as medições de <build>/bench e acaba numa tabela curta das razões, com os alvos.
#
#   scripts/bench.sh [build]
#
# VELMORA_BENCH_ANTES=<pasta> junta à medição do arranque e da tecla na listagem os programas de uma
# compilação anterior (bench_arranque_jogo e bench_listagem dessa pasta), medidos na mesma corrida,
# intercalados com os de agora: a coluna "antes" da tabela.
set -euo pipefail
build="${1:-build}"
antes="${VELMORA_BENCH_ANTES:-}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
casa="$(mktemp -d)"
trap 'rm -rf "$casa"' EXIT
export HOME="$casa"                     # nunca as estatísticas verdadeiras
export XDG_CONFIG_HOME="$casa/.config"
export XDG_RUNTIME_DIR="$casa/run"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
export VELMORA_BENCH_RESULTADOS="$casa/resultados.tsv"
: >"$VELMORA_BENCH_RESULTADOS"
inicio=$SECONDS
carga=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo '?')

registar() { printf '%s\t%s\n' "$1" "$2" >>"$VELMORA_BENCH_RESULTADOS"; }
mediana() { sort -g | awk '{v[NR] = $1} END {if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }

# Google Benchmark: um décimo de segundo por caso chega para estes tempos; os casos que precisam de
# mais pedem-no eles próprios.
while IFS= read -r prog; do
  echo "== $(basename "$prog")"
  "$prog" --benchmark_min_time=0.1
done < <(find "$build/bench" -type f -name 'bench_*' -perm -u+x \
           ! -name 'bench_arranque_*' ! -name 'bench_listagem' | sort)

# Tecla na listagem, de ponta a ponta: mediana de três repetições de cada caso. A compilação de
# antes só serve de comparação: uma repetição dos casos de tecla.
tecla() {   # $1 = programa, $2 = prefixo das chaves, $3 = repetições
  local csv="$casa/tecla.csv" opcoes=(--benchmark_out="$casa/tecla.csv" --benchmark_out_format=csv)
  if (( $3 > 1 )); then opcoes+=(--benchmark_repetitions="$3" --benchmark_report_aggregates_only=true)
  else opcoes+=(--benchmark_filter=BM_Tecla); fi
  "$1" "${opcoes[@]}"
  # real_time (em ms) da mediana das repetições, ou da única corrida.
  awk -F, -v p="$2" -v r="$3" 'NR > 1 && $1 ~ /^"BM_/ {
      nome = $1; gsub(/"/, "", nome)
      if (r > 1 && nome !~ /_median$/) next
      sub(/\/.*/, "", nome)
      printf "%stecla.%s\t%s\n", p, nome, $3
      if (nome ~ /^BM_Tecla/ && $3 > pior) pior = $3
    } END { printf "%stecla.pior\t%s\n", p, pior }' "$csv" >>"$VELMORA_BENCH_RESULTADOS"
}
if [ -x "$build/bench/ui/bench_listagem" ]; then
  echo "== bench_listagem (tecla de ponta a ponta, Nobel)"
  tecla "$build/bench/ui/bench_listagem" "" 3
  if [ -n "$antes" ] && [ -x "$antes/bench_listagem" ]; then
    echo "== bench_listagem de antes ($antes)"
    tecla "$antes/bench_listagem" "antes." 1
  fi
fi

# Arranque: o jogo contra a janela vazia e o chão, em rondas intercaladas.
app="$build/bench/app"
if [ -x "$app/bench_arranque_pares" ]; then
  echo "== arranque (plataforma $QT_QPA_PLATFORM)"
  programas=(jogo="$app/bench_arranque_jogo" chao="$app/bench_arranque_chao" vazio="$app/bench_arranque_vazio")
  if [ -n "$antes" ] && [ -x "$antes/bench_arranque_jogo" ]; then programas+=(antes="$antes/bench_arranque_jogo"); fi
  "$app/bench_arranque_pares" --rondas 40 --resultados "$VELMORA_BENCH_RESULTADOS" "${programas[@]}"
fi

# O mesmo numa janela X verdadeira, se houver Xvfb: o sistema de janelas pede ícones, expõe e pinta
# como num ambiente de trabalho. Só informativo (a plataforma offscreen é a que a tabela usa).
if [ -x "$app/bench_arranque_pares" ] && command -v Xvfb >/dev/null 2>&1; then
  ecra=90
  while [ -e "/tmp/.X11-unix/X$ecra" ] || [ -e "/tmp/.X$ecra-lock" ]; do ecra=$((ecra + 1)); done
  Xvfb ":$ecra" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$ecra" ] && break; sleep 0.1; done
  echo "== arranque numa janela X (Xvfb :$ecra), só informativo"
  DISPLAY=":$ecra" QT_QPA_PLATFORM=xcb "$app/bench_arranque_pares" --rondas 20 "${programas[@]}" || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
fi

# PDF, primeira exportação de um processo (caches frias): o nosso e o QPdfWriter em pares
# intercalados, cada um num processo novo; mediana das razões de cada par.
exportar="$build/bench/export/bench_exportar"
if [ -x "$exportar" ]; then
  echo "== PDF, primeira exportação de cada processo (15 pares intercalados)"
  "$exportar" --primeira=nosso >/dev/null 2>&1 || true   # aquece a cache do disco
  razoes_t=() razoes_b=() tempos_n=() tempos_q=()
  for i in $(seq 15); do
    if (( i % 2 )); then
      read -r tn bn < <("$exportar" --primeira=nosso 2>/dev/null)
      read -r tq bq < <("$exportar" --primeira=qt 2>/dev/null)
    else
      read -r tq bq < <("$exportar" --primeira=qt 2>/dev/null)
      read -r tn bn < <("$exportar" --primeira=nosso 2>/dev/null)
    fi
    tempos_n+=("$tn") tempos_q+=("$tq")
    razoes_t+=("$(awk -v a="$tn" -v b="$tq" 'BEGIN {print a / b}')")
    razoes_b+=("$(awk -v a="$bn" -v b="$bq" 'BEGIN {print a / b}')")
  done
  rt=$(printf '%s\n' "${razoes_t[@]}" | mediana)
  rb=$(printf '%s\n' "${razoes_b[@]}" | mediana)
  printf 'nosso %.1f ms, QPdfWriter %.1f ms (medianas); razão de tempo %.3f, de tamanho %.3f\n' \
    "$(printf '%s\n' "${tempos_n[@]}" | mediana)" "$(printf '%s\n' "${tempos_q[@]}" | mediana)" "$rt" "$rb"
  registar pdf.primeira_qt "$rt"
  registar pdf.primeira_tamanho_qt "$rb"
fi

# Tabela final. Alvos: arranque <= 1,15x o chão em tempo e <= 1,10x em memória; primeira exportação
# do PDF <= 0,40x o QPdfWriter em tempo e <= 0,45x em tamanho; CSV < 2 ms; tecla < 8 ms.
echo
echo "== Resumo — $(date -u +%F), $(nproc) núcleos, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), carga $carga; $((SECONDS - inicio)) s"
# Os nomes vão no fim da linha: os acentos estragariam o alinhamento de colunas com printf.
awk -F'\t' '
  { v[$1] = $2 }
  function linha(nome, chave, alvo, limite, menor,    a, d, estado) {
    a = ("antes." chave) in v ? sprintf("%7.2f", v["antes." chave]) : "      -"
    if (!(chave in v)) { printf "%s %7s  %-7s %-9s %s\n", a, "-", alvo, "sem medida", nome; return }
    d = v[chave] + 0
    estado = limite == "" ? "" : ((menor ? d < limite : d <= limite) ? "cumprido" : "FALHADO")
    printf "%s %7.2f  %-7s %-9s %s\n", a, d, alvo, estado, nome
  }
  END {
    # O arranque de antes é o programa "antes" da mesma corrida de pares.
    split("tempo_chao pico_chao tempo_vazio pico_vazio", k, " ")
    for (i in k) if (("arranque.antes." k[i]) in v) v["antes.arranque.jogo." k[i]] = v["arranque.antes." k[i]]
    printf "%7s %7s  %-7s %-9s %s\n", "antes", "agora", "alvo", "", "medida"
    linha("arranque: tempo até ao fim do 1.º quadro ÷ chão", "arranque.jogo.tempo_chao", "<= 1.15", 1.15, 0)
    linha("arranque: pico de memória residente ÷ chão", "arranque.jogo.pico_chao", "<= 1.10", 1.10, 0)
    linha("arranque: tempo ÷ janela vazia", "arranque.jogo.tempo_vazio", "", "", 0)
    linha("arranque: pico de memória ÷ janela vazia", "arranque.jogo.pico_vazio", "", "", 0)
    linha("PDF dos Nobel, 1.ª exportação do processo: tempo ÷ QPdfWriter", "pdf.primeira_qt", "<= 0.40", 0.40, 0)
    linha("PDF dos Nobel: tamanho ÷ QPdfWriter", "pdf.primeira_tamanho_qt", "<= 0.45", 0.45, 0)
    linha("PDF dos Nobel, exportações seguintes: tempo ÷ QPdfWriter", "pdf.quente_qt", "", "", 0)
    linha("CSV dos Nobel: ms por exportação", "csv.ms", "< 2", 2, 1)
    linha("tecla no filtro da listagem (Nobel), pior caso: ms", "tecla.pior", "< 8", 8, 1)
  }' "$VELMORA_BENCH_RESULTADOS"
