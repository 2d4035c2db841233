#!/usr/bin/env bash
# Typing into the real window on a private virtual display with its own
# session bus (the boxes are found through the accessibility tree).
# Usage: window_keystrokes.sh path/to/tarnwick
set -u -o pipefail
here=$(dirname "$0")
source "$here/../tests/app/virtual_display.sh"
unset NO_AT_BRIDGE
# GTK's own input method, as the window tests have: the figures stay comparable
# whether or not IBus is installed here (with no IBus running, its module would
# stand between every key and the box).
export GTK_IM_MODULE=gtk-im-context-simple
dbus-run-session -- /usr/bin/python3 "$here/window_keystrokes.py" "$@" 2>&1 | grep -v -e 'dbus-daemon\[' -e 'SpiRegistry'
