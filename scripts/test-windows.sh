#!/usr/bin/env bash
# Compila base/, bank/, engine/ e stats/ e os seus testes para Windows com mingw-w64 e corre-os em wine64,
# contra o registo e os ficheiros do wine. Não precisa de ecrã. Tudo fica em build-windows/:
# o projeto, o GoogleTest compilado de /usr/src/googletest e o prefixo do wine.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
saida="$raiz/build-windows"
jobs="${JOBS:-2}"

wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
for f in "$wine" "$wineserver"; do
  [ -x "$f" ] || { echo "test-windows: falta $f (bash scripts/install-deps.sh --testes)" >&2; exit 1; }
done

silencioso() { # mostra a saída só quando o passo falha
  local registo
  registo=$(mktemp)
  if ! "$@" >"$registo" 2>&1; then cat "$registo" >&2; rm -f "$registo"; return 1; fi
  rm -f "$registo"
}

cadeia=(-DCMAKE_TOOLCHAIN_FILE="$raiz/scripts/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release)
gtest="$saida/googletest"
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
  echo "test-windows: a compilar o GoogleTest para Windows"
  silencioso cmake -S /usr/src/googletest -B "$saida/googletest-build" "${cadeia[@]}" \
    -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DCMAKE_INSTALL_PREFIX="$gtest"
  silencioso cmake --build "$saida/googletest-build" -j"$jobs"
  silencioso cmake --install "$saida/googletest-build"
fi

# O gerador do banco corre aqui, na máquina que compila: compila-se primeiro para ela.
mkdir -p "$saida"
silencioso g++ -std=c++20 -O2 -I"$raiz" bank/gerador/gerar_banco.cpp -o "$saida/gerar_banco"

echo "test-windows: a compilar base/, bank/, engine/, stats/ e os seus testes para Windows"
silencioso cmake -S . -B "$saida" "${cadeia[@]}" -DVELMORA_SO_ESTATISTICAS=ON \
  -DGTest_DIR="$gtest/lib/cmake/GTest" -DVELMORA_GERADOR_BANCO="$saida/gerar_banco"
silencioso cmake --build "$saida" -j"$jobs"

# Prefixo próprio, sem janelas, sem mono nem gecko (não fazem falta e pediriam descargas).
export WINEPREFIX="$saida/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
trap '"$wineserver" -k >/dev/null 2>&1 || true' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "test-windows: a preparar o prefixo do wine"
  silencioso "$wine" wineboot -i
  "$wineserver" -w
fi

echo "test-windows: a correr os testes em wine"
"$wine" "$saida/tests/base/testes_base.exe" --gtest_brief=1
"$wine" "$saida/tests/stats/testes_estatisticas.exe" --gtest_brief=1
"$wine" "$saida/tests/engine/test_engine.exe" --gtest_brief=1
