#!/usr/bin/env bash
# Corre todos os programas de medição compilados em <build>/bench e compara o arranque do jogo
# com o de uma janela Qt vazia (tempo até a janela estar à vista e pico de memória).
set -euo pipefail
build="${1:-build}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export HOME="$(mktemp -d)"            # nunca as estatísticas verdadeiras
export XDG_CONFIG_HOME="$HOME/.config"
trap 'rm -rf "$HOME"' EXIT

while IFS= read -r prog; do
  echo "== $(basename "$prog")"
  "$prog"
done < <(find "$build/bench" -type f -name 'bench_*' -perm -u+x ! -name 'bench_arranque_*' | sort)

arranque() {   # $1 = programa; imprime "mediana_ms pico_KiB" de 21 execuções
  local prog="$1" tempos=() mem=0 i t0 t1
  "$prog" >/dev/null   # aquece a cache de disco
  for i in $(seq 21); do
    t0=$(date +%s%N)
    mem=$("$prog")
    t1=$(date +%s%N)
    tempos+=($(( (t1 - t0) / 1000 )))
  done
  local med
  med=$(printf '%s\n' "${tempos[@]}" | sort -n | sed -n 11p)
  echo "$med $mem"
}
jogo_prog="$build/bench/app/bench_arranque_jogo"
vazio_prog="$build/bench/app/bench_arranque_vazio"
if [ -x "$jogo_prog" ] && [ -x "$vazio_prog" ]; then
  echo "== arranque (plataforma $QT_QPA_PLATFORM, mediana de 21)"
  read -r tj mj < <(arranque "$jogo_prog")
  read -r tv mv < <(arranque "$vazio_prog")
  awk -v tj="$tj" -v tv="$tv" -v mj="$mj" -v mv="$mv" 'BEGIN {
    printf "janela vazia : %7.1f ms  %7d KiB\n", tv/1000, mv
    printf "Velmora Quiz : %7.1f ms  %7d KiB\n", tj/1000, mj
    printf "razão        : %7.2fx    %7.2fx\n", tj/tv, mj/mv }'
fi
