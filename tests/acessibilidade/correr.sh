#!/usr/bin/env bash
# Joga uma série pelo AT-SPI num ecrã virtual com a sua própria sessão D-Bus, e confirma no
# ficheiro de estatísticas que as 20 respostas ficaram registadas.
# Uso: correr.sh <executável do jogo>
set -euo pipefail
jogo="$(realpath "$1")"
aqui="$(cd "$(dirname "$0")" && pwd)"
casa="$(mktemp -d)"
trap 'rm -rf "$casa"' EXIT

if [ -z "${VELMORA_DENTRO:-}" ]; then
  export VELMORA_DENTRO=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- "$0" "$@"
fi

export HOME="$casa" XDG_CONFIG_HOME="$casa/.config" XDG_RUNTIME_DIR="$casa/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
/usr/libexec/at-spi-bus-launcher --launch-immediately &
lancador=$!
sleep 1
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$jogo" &
programa=$!
trap 'kill $programa $lancador 2>/dev/null || true; rm -rf "$casa"' EXIT

estado=0
timeout 120 /usr/bin/python3 "$aqui/jogar_por_atspi.py" || estado=$?
sleep 0.5
ficheiro="$XDG_CONFIG_HOME/Velmora/Velmora Quiz.reg"
if [ "$estado" -eq 0 ] && ! grep -q '"iTotalRespondidasGlobais"=dword:00000014' "$ficheiro"; then
  echo "as estatísticas não registaram a série:"; cat "$ficheiro" || true
  estado=1
fi
exit "$estado"
