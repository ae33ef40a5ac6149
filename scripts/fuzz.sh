#!/usr/bin/env bash
# Fuzzing da leitura do ficheiro de estatísticas (.reg) com libFuzzer, fora do CMake.
# Uso: scripts/fuzz.sh [execuções]   (por omissão 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --fuzz

execucoes="${1:-1000000}"
saida=build-fuzz
mkdir -p "$saida/corpus" "$saida/sementes"

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I stats stats/ficheiro_reg.cpp stats/estatisticas.cpp tests/stats/fuzz_ficheiro_reg.cpp \
  -o "$saida/fuzz_ficheiro_reg"

# Sementes: um ficheiro como o jogo o grava e variantes que a leitura aceita.
nomes=(iTotalPontosGlobais iTotalRespostasCertasGlobais iTotalRespondidasGlobais CategoriaSelecionada)
for k in 0 1 2 3 4 5 6 7 8 9; do nomes+=("Cat${k}TotalPerguntas" "Cat${k}RespostasCertas"); done
{
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Velmora\\Velmora Quiz]\n'
  i=0
  for n in "${nomes[@]}"; do printf '"%s"=dword:%08x\n' "$n" $((i += 7)); done
  printf '\n'
} > "$saida/sementes/canonico.reg"
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' "$saida/sementes/canonico.reg"; } > "$saida/sementes/bom-crlf.reg"
{
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Velmora\\Velmora Quiz]\n'
  printf '"Cat1TotalPerguntas"=hex(4):0d,00,\\\n  00,00\n"Outro"="texto \\"x\\""\n@=hex:01,02\n'
  printf '"CAT2RESPOSTASCERTAS"=dword:000000001\n"Cat3TotalPerguntas"=-\n; nota\n[HKEY_CURRENT_USER\\Software\\Outra]\n"x"=dword:1\n'
} > "$saida/sementes/variado.reg"

cat > "$saida/reg.dict" <<'DIC'
"REGEDIT4"
"[HKEY_CURRENT_USER\\Software\\Velmora\\Velmora Quiz]"
"=dword:"
"=hex:"
"=hex(4):"
"=-"
"\\\x0a  "
"\x0d\x0a"
"\xef\xbb\xbf"
"\"iTotalPontosGlobais\""
"\"Cat5RespostasCertas\""
"@="
DIC

"$saida/fuzz_ficheiro_reg" -runs="$execucoes" -max_len=4096 -dict="$saida/reg.dict" \
  -print_final_stats=1 "$saida/corpus" "$saida/sementes"
