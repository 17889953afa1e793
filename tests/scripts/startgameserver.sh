#!/bin/bash
# "scripts/start-game --server" on a free loopback port: it starts our game server, says the
# browser page's address, /jogar/ answers with the page and the site's root leads to it; with
# another program answering on the port it does not take that program for the game server.
# Usage: startgameserver.sh SOURCE_FOLDER BUILD_FOLDER
set -euo pipefail
source=$(realpath "$1")
build=$(realpath "$2")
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
    cat "$work"/*.log >&2 2> /dev/null || true
    exit 1
}
freePort() {
    /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# waits up to 30 s for a line matching the pattern in the file
wait_for() {
    for _ in $(seq 300); do
        grep -q "$2" "$1" 2> /dev/null && return 0
        sleep 0.1
    done
    return 1
}

port=$(freePort)
site="http://127.0.0.1:$port"
export ZIDODI_BUILD="$build" ZIDODI_SITE_URL="$site" XDG_DATA_HOME="$work/data"
cd "$source"

# setsid: the script and the server it starts are stopped together, as Ctrl+C in a terminal
# stops them.
setsid scripts/start-game --server > "$work/ours.log" 2>&1 &
pids+=($!)
wait_for "$work/ours.log" "A página para jogar no navegador: $site/jogar/" ||
    fail "the page's address was not said"
status=$(curl -s -o "$work/page.html" -w '%{http_code}' "$site/jogar/")
[ "$status" = 200 ] || fail "/jogar/ answered $status"
grep -qi '<html' "$work/page.html" || fail "/jogar/ is not the page"
# A newcomer typing only the address finds the page and the registration from the root.
curl -s -o "$work/root.html" "$site/" || fail "/ did not answer"
grep -q 'href="/jogar/"' "$work/root.html" || fail "/ does not lead to the page"
grep -q 'href="/login/log_frm.asp?act=add"' "$work/root.html" ||
    fail "/ does not lead to the registration"
kill -TERM -- -"${pids[0]}"
wait "${pids[0]}" 2> /dev/null || true
curl -s -o /dev/null --max-time 3 "$site/jogar/" && fail "the server outlived the script"

# Another program on the port: not taken for the game server, and said.
mkdir "$work/other"
(cd "$work/other" && exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1) \
    > "$work/other.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    curl -s -o /dev/null --max-time 1 "$site/" && break
    sleep 0.1
done
if scripts/start-game --server > "$work/theirs.log" 2>&1; then
    fail "another program was taken for the game server"
fi
grep -q "O servidor local não iniciou" "$work/theirs.log" || fail "the failure was not said"
echo "start-game --server: the page served, another program refused"
