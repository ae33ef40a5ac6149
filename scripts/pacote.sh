#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Faz o pacote Debian com o CPack a partir de uma pasta de compilação já compilada e mostra-o.
# Uso: scripts/pacote.sh [pasta]   (por omissão build; o `make package` compila antes)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

[ -f "$build/CPackConfig.cmake" ] || { echo "pacote: $build não está configurada (make package)" >&2; exit 1; }
# Um só .deb na pasta, para que o teste não apanhe um pacote antigo.
rm -f "$build"/velmora-quiz_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/velmora-quiz_*.deb)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
echo "Pacote: $deb"
