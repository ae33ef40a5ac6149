#!/usr/bin/env bash
# Fuzzing da leitura do ficheiro de estatísticas (.reg) com libFuzzer, fora do CMake.
# Uso: scripts/fuzz.sh [execuções]   (por omissão 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --fuzz

execucoes="${1:-1000000}"
saida=build-fuzz
mkdir -p "$saida/corpus"

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I . stats/ficheiro_reg.cpp stats/estatisticas.cpp tests/stats/fuzz_ficheiro_reg.cpp \
  -o "$saida/fuzz_ficheiro_reg"

# Sementes: tests/stats/corpus (ficheiros como o jogo os grava, variantes que a leitura aceita e
# as entradas que já fizeram falhar este alvo; `make test` volta a passá-las todas). O que o
# libFuzzer descobre fica em build-fuzz/corpus, a primeira pasta; as sementes não se tocam.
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
  -print_final_stats=1 -artifact_prefix="$saida/" "$saida/corpus" tests/stats/corpus
