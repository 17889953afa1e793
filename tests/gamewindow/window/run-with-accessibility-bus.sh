#!/usr/bin/env bash
# Runs a test program on its own X display and D-Bus session with the accessibility bus up and
# Qt's accessibility on, as when a screen reader runs. Everything started here ends with it.
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
    # Xvfb chooses a free display itself and writes its number down: two of these scripts
    # started at once never reach for the same display, as a picker that looks first would.
    work=$(mktemp -d)
    mkfifo "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
    if ! read -r -t 30 display <"$work/display"; then
        echo "Xvfb named no display within 30 s" >&2
        exit 1
    fi
    status=0
    DISPLAY=":$display" timeout 120 dbus-run-session -- "$0" --inside "$@" || status=$?
    exit "$status"
fi
shift
# Qt looks for the accessibility bus only among running services: start it first.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$@"
