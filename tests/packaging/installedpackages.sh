#!/bin/bash
# Builds the two Debian packages from this build folder with CPack, unpacks them into a scratch
# root (the machine's own /usr is never touched) and checks them as a player and a host would
# meet them: valid menu entries and metainfo, no lintian errors, the installed game window
# speaking its first clips from the installed clip set, the installed server answering.
# Usage: installedpackages.sh BUILD_FOLDER
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/packages" > "$work/cpack.log" ||
    { cat "$work/cpack.log"; fail "cpack"; }
zidodi=$(echo "$work"/packages/zidodi_*.deb)
server=$(echo "$work"/packages/xadrez-server_*.deb)
[ -f "$zidodi" ] && [ -f "$server" ] || fail "the two packages were not both built"
root="$work/root"
dpkg-deb -x "$zidodi" "$root"
dpkg-deb -x "$server" "$root"

desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/org.zidodi.Xadrez.metainfo.xml
lintian --fail-on error,warning "$zidodi" "$server"

# waits up to 30 s for a line matching the pattern in the file
wait_for() {
    for _ in $(seq 300); do
        grep -q "$2" "$1" 2> /dev/null && return 0
        sleep 0.1
    done
    return 1
}

# The game window, started from a folder without clips so that only the installed set can
# answer; the scratch root lies outside the build tree, so its copy cannot answer either.
mkdir -p "$work/home" "$work/elsewhere"
log="$work/speech.log"
(cd "$work/elsewhere" &&
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" ZIDODI_SPEECH_LOG="$log" \
        ZIDODI_AUDIO=null QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
        exec "$root/usr/bin/ktchess" 0 0 > "$work/ktchess.out" 2>&1) &
pids+=($!)
wait_for "$log" "play vocebrancas.wav" || { cat "$work/ktchess.out"; fail "ktchess did not speak"; }
heard=$(awk '$2 == "play" { printf "%s ", $3 }' "$log")
[[ "$heard" == "inicio.wav vocebrancas.wav "* ]] || fail "ktchess said: $heard"
! grep -q " missing " "$log" || fail "clips missing: $(grep ' missing ' "$log")"

# The server on a free loopback port with the installed news file.
"$root/usr/bin/xadrez-server" --listen 127.0.0.1:0 --db "$work/xadrez.db" \
    --news "$root/etc/xadrez-server/news.txt" > "$work/server.out" 2>&1 &
pids+=($!)
wait_for "$work/server.out" "listening on" || { cat "$work/server.out"; fail "no server"; }
address=$(grep -o 'http://127.0.0.1:[0-9]*' "$work/server.out" | head -1)
curl --silent --show-error --fail --max-time 10 "$address/xadrez/gameid.html" > "$work/gameid"
[ -s "$work/gameid" ] || fail "gameid.html came back empty"
# The browser page, found where the package installs it, with no folder named.
curl --silent --show-error --fail --max-time 10 "$address/jogar/" > "$work/jogar.html"
grep -q '/jogar/app.js' "$work/jogar.html" || fail "/jogar/ did not serve the page"
curl --silent --show-error --fail --max-time 10 "$address/jogar/app.js" > /dev/null ||
    fail "/jogar/app.js was not served"
# The engine of the page's games against the computer, as browsers compile WebAssembly.
wasmType=$(curl --silent --show-error --fail --max-time 10 --output /dev/null \
    --write-out '%{content_type}' "$address/jogar/stockfish.wasm") ||
    fail "/jogar/stockfish.wasm was not served"
[ "$wasmType" = application/wasm ] || fail "/jogar/stockfish.wasm came as $wasmType"
echo "packages: $(basename "$zidodi") $(basename "$server"); ktchess said: $heard"
