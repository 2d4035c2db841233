#!/usr/bin/env bash
# The window with a real Japanese input method: IBus with mozc on a virtual
# display, driven by input_method_test.py. mozc refuses to run as root, so as
# root the test runs as the unprivileged user nobody, in a home of its own;
# it is skipped (status 77) where the packages or such a user cannot be had.
# Usage: input_method_test.sh path/to/tarnwick
set -u -o pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
skip() {
    echo "SKIP $*"
    exit 77
}

mozc=/usr/lib/ibus-mozc/ibus-engine-mozc
for tool in ibus-daemon ibus "$mozc" dbus-run-session xdotool Xvfb; do
    command -v "$tool" >/dev/null || skip "no $tool (packages ibus, ibus-mozc, ibus-gtk3, dbus, xvfb, xdotool)"
done
[ -n "$(find /usr/lib -path '*gtk-3.0*immodules/im-ibus.so' -print -quit)" ] || skip "no IBus module for GTK 3 (ibus-gtk3)"

if [ -z "${TARNWICK_IM_HOME:-}" ]; then
    # GTK keeps caches for the life of the process; they are not leaks of ours.
    asan=${ASAN_OPTIONS:-detect_leaks=0}
    # A home of its own, so that no user's mozc or IBus settings are read or changed.
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    if [ "$(id -u)" = 0 ]; then
        id nobody >/dev/null 2>&1 || skip "no unprivileged user to run mozc as (nobody)"
        chown nobody: "$home"
        setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups test -x "$program" ||
            skip "nobody cannot run $program (its folders are not readable by others)"
        setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
            env -i TARNWICK_IM_HOME="$home" PATH=/usr/bin:/bin ASAN_OPTIONS="$asan" bash "$0" "$program"
    else
        env -i TARNWICK_IM_HOME="$home" PATH=/usr/bin:/bin ASAN_OPTIONS="$asan" bash "$0" "$program"
    fi
    exit
fi

export HOME=$TARNWICK_IM_HOME LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
source "$here/../virtual_display.sh"
# mozc writes its default settings (with its engine list) when it finds none;
# then it is told to start in hiragana, not in direct input.
mkdir -p "$HOME/.config/gtk-3.0"
"$mozc" --xml >/dev/null 2>&1
sed -i 's/^active_on_launch: False/active_on_launch: True/' "$HOME/.config/mozc/ibus_config.textproto"
# A steady caret, so that two pictures of a box compare.
printf '[Settings]\ngtk-cursor-blink = false\n' > "$HOME/.config/gtk-3.0/settings.ini"
export GTK_IM_MODULE=ibus XMODIFIERS=@im=ibus IBUS_DISABLE_SNOOPER=1
unset NO_AT_BRIDGE
# IBus ends with the shell that started it: the session's shell waits for the test.
dbus-run-session -- bash -c '
    ibus-daemon --replace --xim >"$HOME/ibus.log" 2>&1 &
    for _ in $(seq 100); do ibus engine mozc-jp 2>/dev/null && break; sleep 0.1; done
    [ "$(ibus engine 2>/dev/null)" = mozc-jp ] || { echo "FAIL IBus did not start mozc:"; cat "$HOME/ibus.log"; exit 1; }
    /usr/bin/python3 "$0" "$1"
' "$here/input_method_test.py" "$program" 2>&1 | grep -v -e 'dbus-daemon\[' -e ':regular expression error$'
