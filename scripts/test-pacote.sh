#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Verifica o pacote Debian como chega a quem o instala: faz o .deb, passa-o pelo lintian, extrai-o
# para uma pasta temporária e arranca o executável extraído, com uma HOME só sua, até a janela
# principal aparecer. Não instala nada no sistema.
# Uso: scripts/test-pacote.sh [pasta]   (pasta de compilação já compilada; por omissão build)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
build="${1:-build}"

tmp=$(mktemp -d)
pid=""
limpar() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$tmp"
}
trap limpar EXIT

passou=0
falhou=0
ok() { echo "  ok: $1"; passou=$((passou + 1)); }
falha() { echo "  FALHA: $1" >&2; falhou=$((falhou + 1)); }

echo "test-pacote: a fazer o pacote"
if ! bash scripts/pacote.sh "$build" >"$tmp/pacote.log" 2>&1; then
  cat "$tmp/pacote.log" >&2
  echo "test-pacote: o pacote não se fez" >&2
  exit 1
fi
deb=$(ls "$build"/velmora-quiz_*.deb)
versao=$(dpkg-deb -f "$deb" Version)
raiz="$tmp/raiz"
dpkg-deb -x "$deb" "$raiz"

# Avisos e erros falham; as notas informativas mostram-se.
lintian --fail-on error,warning --display-info "$deb" >"$tmp/lintian.log" 2>&1
estado=$?
grep -v 'running with root privileges' "$tmp/lintian.log" | sed 's/^/  lintian: /'
if [ "$estado" -eq 0 ]; then ok "lintian sem erros nem avisos"; else falha "lintian"; fi

# Metadados que o lintian não confirma.
[ "$(dpkg-deb -f "$deb" Section)" = games ] && ok "secção games" || falha "secção não é games"
# Dependências do dpkg-shlibdeps (sem elas o pacote instala-se e não arranca) e a dos plugins SVG,
# que ele não vê (sem ela o jogo abre sem ícones).
depende=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets6 libqt6svg6; do
  [[ ", $depende," == *", $p "* || ", $depende," == *", $p,"* ]] && ok "Depends: $p" || falha "Depends sem $p"
done
primeira=$(zcat "$raiz/usr/share/doc/velmora-quiz/changelog.gz" | head -n1)
[[ "$primeira" == "velmora-quiz ($versao) "* ]] \
  && ok "changelog na versão $versao" || falha "changelog não começa pela versão $versao: $primeira"

binario="$raiz/usr/games/velmora-quiz"
[ -x "$binario" ] && ok "executável em /usr/games" || falha "falta /usr/games/velmora-quiz"
if readelf -S "$binario" 2>/dev/null | grep -q -E '\.debug_|\.symtab'; then
  falha "executável com símbolos"
else
  ok "executável sem símbolos"
fi
for f in usr/share/applications/velmora-quiz.desktop \
         usr/share/icons/hicolor/scalable/apps/velmora-quiz.svg \
         usr/share/icons/hicolor/256x256/apps/velmora-quiz.png \
         usr/share/man/man6/velmora-quiz.6.gz; do
  [ -s "$raiz/$f" ] && ok "/$f" || falha "falta /$f"
done

metainfo=$(ls "$raiz"/usr/share/metainfo/*.metainfo.xml 2>/dev/null | head -n1)
if [ -n "$metainfo" ] && appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.log" 2>&1; then
  ok "AppStream válido"
else
  cat "$tmp/appstream.log" >&2 2>/dev/null
  falha "AppStream"
fi
grep -q "<release version=\"$versao\"" "$metainfo" 2>/dev/null \
  && ok "AppStream na versão $versao" || falha "AppStream sem a versão $versao"

# Arranque sem ecrã, numa HOME vazia: as estatísticas gravam-se ao arrancar e o processo fica vivo.
casa="$tmp/casa"
mkdir -p "$casa/run" && chmod 700 "$casa/run"
export HOME="$casa" XDG_CONFIG_HOME="$casa/.config" XDG_RUNTIME_DIR="$casa/run"
reg="$XDG_CONFIG_HOME/Velmora/Velmora Quiz.reg"
QT_QPA_PLATFORM=offscreen "$binario" >"$tmp/offscreen.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  [ -f "$reg" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
sleep 1
if [ -f "$reg" ] && kill -0 "$pid" 2>/dev/null; then
  ok "arranca sem ecrã e grava as estatísticas"
else
  cat "$tmp/offscreen.log" >&2
  falha "arranque sem ecrã"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""

# Com um servidor X virtual, a janela principal tem de aparecer com o título do jogo.
cat >"$tmp/janela.sh" <<'SH'
"$1" >"$2" 2>&1 &
p=$!
timeout 30 xdotool search --sync --onlyvisible --name '^Velmora Quiz$' >/dev/null
r=$?
kill "$p" 2>/dev/null
wait "$p" 2>/dev/null
exit "$r"
SH
if xvfb-run -a sh "$tmp/janela.sh" "$binario" "$tmp/x.log"; then
  ok "a janela principal aparece (Xvfb)"
else
  cat "$tmp/x.log" >&2 2>/dev/null
  falha "a janela principal não apareceu (Xvfb)"
fi

echo "test-pacote: $passou passed, $falhou failed"
[ "$falhou" -eq 0 ]
