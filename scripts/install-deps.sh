#!/usr/bin/env bash
# Instala as dependências de compilação, testes e execução (Debian 12).
# Idempotente: só chama o apt quando falta algum pacote. Funciona como root ou através de sudo.
set -euo pipefail

PACOTES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  googletest libgtest-dev libgmock-dev
  zlib1g-dev libfreetype-dev libharfbuzz-dev libfontconfig-dev
  fonts-liberation2 fonts-wine fonts-crosextra-carlito fonts-dejavu-core
  libbenchmark-dev
  qpdf poppler-utils
  mingw-w64 wine64
  xvfb xauth locales
)
if [ "${1:-}" = "--fuzz" ]; then
  PACOTES+=(clang libclang-rt-14-dev)
fi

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
