#!/usr/bin/python3
"""Prints the text changes a screen reader is told about, one line each, as they come:

    insert|delete <TAB> accessible name of the object <TAB> the text carried

Listens on the accessibility bus of the current D-Bus session, as Orca does, and prints
"ready" once its listener is registered. Ends on SIGTERM or SIGINT.
"""
import signal
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def on_event(event):
    kind = event.type.rsplit(":", 1)[-1]
    try:
        name = event.source.get_name() or ""
    except GLib.Error:
        name = "?"
    text = event.any_data if isinstance(event.any_data, str) else ""
    print(f"{kind}\t{name}\t{text}", flush=True)


def stop(*_):
    Atspi.event_quit()


listener = Atspi.EventListener.new(on_event)
listener.register("object:text-changed:insert")
listener.register("object:text-changed:delete")
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, stop)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGINT, stop)
print("ready", flush=True)
Atspi.event_main()
sys.exit(0)
