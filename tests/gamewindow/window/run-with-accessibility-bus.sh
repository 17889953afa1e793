#!/usr/bin/env bash
# Runs a test program on its own X display and D-Bus session with the accessibility bus up and
# Qt's accessibility on, as when a screen reader runs. Everything started here ends with it.
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
    exec timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
        dbus-run-session -- "$0" --inside "$@"
fi
shift
# Qt looks for the accessibility bus only among running services: start it first.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$@"
