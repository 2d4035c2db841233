#!/usr/bin/env bash
# Drives tarnwick.exe under Wine on a virtual display, in a Japanese locale so
# that the ANSI code page is 932: keys and clicks with xdotool, the boxes read
# back through the platform by dialog_probe.exe.
# Usage: dialog_test.sh tarnwick.exe dialog_probe.exe
set -u -o pipefail
exe=$1
probe_exe=$2
source "$(dirname "$0")/../virtual_display.sh"
source "$(dirname "$0")/expect_exit.sh"
# The settings folder as Windows names it: the Unix path on Wine's Z: drive.
export TARNWICK_CONFIG_DIR="Z:$TARNWICK_CONFIG_DIR"
# A Japanese system with an English interface; the Japanese interface is checked at the end.
export WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_MESSAGES=en_US.UTF-8
unset LC_ALL
export WINEDLLOVERRIDES="mscoree,mshtml="  # no offer to install Mono or Gecko into a fresh prefix

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}
probe() { wine "$probe_exe" "$@"; }
hex_of_box() { probe read "$1" | xxd -p | tr -d '\n'; }
hex_of() { printf '%b' "$1" | iconv -f UTF-8 -t CP932 | xxd -p | tr -d '\n'; }

# Waits until box ID holds TEXT (UTF-8, printf escapes); a failure names what it saw.
expect_box() {
    local what=$1 id=$2 text=$3 want seen
    want=$(hex_of "$text")
    for _ in $(seq 50); do
        seen=$(hex_of_box "$id")
        [ "$seen" = "$want" ] && return 0
        sleep 0.1
    done
    fail "$what: box $id holds $(printf '%s' "$seen" | xxd -r -p | iconv -f CP932 -t UTF-8 | od -c | head -n 3)"
}
click() { xdotool mousemove $(probe centre "$1") click 1; }
# Select a single line's text and delete it: one change, as a user's select-all and Delete.
clear_line() {
    click "$1"
    xdotool key End shift+Home Delete
}

[ "$(probe acp | tr -d '\r')" = 932 ] || fail "the ANSI code page is $(probe acp), not 932"

wine "$exe" &
pid=$!
probe wait || { echo "FAIL the dialog did not appear"; exit 1; }
window=$(xdotool search --sync --name '^Tarnwick$' | head -n 1)
xdotool windowfocus --sync "$window"

for id in 1024 1028 1029; do expect_box "empty at start" "$id" ""; done
xdotool type a
expect_box "Expression typed at start (it has the focus)" 1024 "a"
expect_box "a with an empty Text" 1029 ""
xdotool key Return
expect_box "Enter in Expression does nothing" 1024 "a"

click 1028
xdotool type a
expect_box "a with a" 1029 "group[0] [a]\r\n"
xdotool type b
expect_box "a with ab" 1029 ""
xdotool key Return
expect_box "Enter in Text does nothing" 1028 "ab"

click 1024
xdotool key End
xdotool type '*'
clear_line 1028
expect_box "a* with nothing" 1029 "group[0] []\r\n"
clear_line 1024
expect_box "both boxes emptied: the last Result stays" 1029 "group[0] []\r\n"

# Japanese, pasted with its line break: xdotool types only what the keymap holds.
xdotool type '(\d+)-(\S+)'
expect_box "Expression typed" 1024 '(\\d+)-(\\S+)'
probe paste 1028 "$(hex_of '03-東\r\n京')"
expect_box "Japanese text" 1029 "group[0] [03-東京]\r\ngroup[1] [03]\r\ngroup[2] [東京]\r\n"

xdotool mousemove $(probe menu-centre) click 1
for _ in $(seq 50); do [ "$(probe version-boxes | head -n 1 | tr -d '\r')" = 1 ] && break; sleep 0.1; done
probe version-boxes > "$work/box"
[ "$(head -n 1 "$work/box" | tr -d '\r')" = 1 ] || fail "one Version box: $(head -n 1 "$work/box")"
sed -n 2p "$work/box" | grep -q '^ver1\.2 (Jul 26 2020)'$'\r''$' || fail "Version box first line: $(sed -n 2p "$work/box")"
click 1024
xdotool type x
expect_box "the dialog is usable beside the Version box" 1029 ""
xdotool mousemove $(probe menu-centre) click 1
for _ in $(seq 50); do [ "$(probe version-boxes | head -n 1 | tr -d '\r')" = 2 ] && break; sleep 0.1; done
[ "$(probe version-boxes | head -n 1 | tr -d '\r')" = 2 ] || fail "a second Version box"
probe dismiss-version-boxes

# Longer than the reading buffers of old (1,024 and 10,240 bytes), each pasted whole.
long_a() { head -c "$1" /dev/zero | tr '\0' a; }
probe select-all 1028
probe paste 1028 "$(long_a 12000 | xxd -p | tr -d '\n')"
probe select-all 1024
probe paste 1024 "$( (printf '('; long_a 1100; printf ')a*') | xxd -p | tr -d '\n')"
# A line longer than 2,000 characters is shown cut, with a marker for the rest.
expect_box "a 1,105-byte expression on a 12,000-byte text" 1029 "group[0] [$(long_a 1990)… 10,011 more characters\r\ngroup[1] [$(long_a 1100)]\r\n"

# The edit control's default limit (30,000 characters) would cut these pastes
# and the Result would silently describe the cut text. The texts are lines of
# words, as pasted logs are, and end with END; the expression matches only a
# text without END, so the Result empties only when the whole text was read
# (Wine's edit control takes minutes to show a Result of a megabyte on one line).
probe select-all 1024
probe paste 1024 "$(printf '(?![\\s\\S]*END)[\\s\\S]*' | xxd -p | tr -d '\n')"
for bytes in 60000 1000000; do
    probe select-all 1028
    probe paste 1028 "$(printf 'x' | xxd -p)"
    expect_box "before the $bytes-byte paste" 1029 "group[0] [x]\r\n"
    python3 -c "import sys; line = 'aaaaaaaaa ' * 7 + 'aaaaaaaa\r\n'; sys.stdout.write((line * ($bytes // len(line) + 1))[:$bytes - 3] + 'END')" > "$work/paste"
    probe select-all 1028
    probe paste-file 1028 "Z:$work/paste"
    [ "$(probe length 1028 | tr -d '\r')" = "$bytes" ] || fail "a $bytes-byte paste: the Text box holds $(probe length 1028) bytes"
    expect_box "the Result of a $bytes-byte paste covers its end" 1029 ""
done

# The dialog never freezes: with a megabyte of text and (.*), every key is
# answered at once and the Result follows, its long lines cut with a marker;
# Ctrl+A Ctrl+C and "Copy Result" copy the exact whole Result. (Wine passes no
# message of a mebibyte or more between processes, so the probe pastes
# 1,000,000 bytes.)
python3 -c "import sys; line = 'aaaaaaaaa ' * 7 + 'aaaaaaaa\r\n'; sys.stdout.write((line * (1000000 // len(line) + 1))[:1000000])" > "$work/mib"
probe select-all 1024
probe paste 1024 "$(printf '(.*)' | xxd -p)"
probe select-all 1028
probe paste-file 1028 "Z:$work/mib"
# As a user would: the paste's Result first, then the keys.
for _ in $(seq 100); do probe readw 1030 | grep -q '^Match' && [ "$(probe responsive | tr -d '\r')" != hung ] && break; sleep 0.2; done
click 1028
xdotool key ctrl+End
typed=bcdefghijk
for ch in $(echo $typed | grep -o .); do
    xdotool type "$ch"
    answer=$(probe responsive | tr -d '\r')
    [ "$answer" = hung ] && fail "typing $ch into a megabyte: the dialog did not answer within 100 ms"
done
python3 - "$work" "$typed" <<'PY'
import sys
work, typed = sys.argv[1], sys.argv[2]
text = open(work + '/mib', newline='').read().replace('\r\n', '') + typed
lines = ['group[0] [' + text + ']', 'group[1] [' + text + ']']
open(work + '/whole', 'w', newline='').write(''.join(l + '\r\n' for l in lines))
shown = [l[:2000] + '… {:,} more characters'.format(len(l) - 2000) for l in lines]
open(work + '/shown', 'w', newline='').write(''.join(l + '\r\n' for l in shown))
PY
for _ in $(seq 100); do probe readw 1029 > "$work/result"; cmp -s "$work/result" "$work/shown" && break; sleep 0.2; done
cmp -s "$work/result" "$work/shown" || fail "the Result of a megabyte after ten keys: $(head -c 80 "$work/result")"
click 1029
xdotool key ctrl+a ctrl+c
sleep 0.3
probe clipboard > "$work/copied"
cmp -s "$work/copied" "$work/whole" || fail "Ctrl+A Ctrl+C in Result copied $(wc -c < "$work/copied") bytes, not the whole Result"
click 1024
xdotool key ctrl+a ctrl+c
xdotool mousemove $(probe centre 1029) click 3
sleep 0.5
xdotool key Up Return
sleep 0.3
probe clipboard > "$work/copied"
cmp -s "$work/copied" "$work/whole" || fail "Copy Result copied $(wc -c < "$work/copied") bytes, not the whole Result"

# A status sentence longer than the line's two lines ends in "…", and is whole in the tooltip.
probe select-all 1024
probe typew 1024 "$(printf '%s' '\p{Han}+' | xxd -p)"
for _ in $(seq 50); do probe readw 1030 > "$work/status"; grep -q '^Invalid' "$work/status" && break; sleep 0.1; done
probe tooltip 1030 > "$work/tip"
grep -q '…$' "$work/status" || fail "a long status is not cut with …: $(cat "$work/status")"
grep -q '^Invalid expression (7) at character 1: Unicode properties such as \\p{Han} are not part of this grammar; try a class such as \[一-龥\] or \[\[:alpha:\]\]' "$work/tip" ||
    fail "the status line's tooltip: $(cat "$work/tip")"

# Tab leaves the Text box, as the dialog manager does. Ctrl+Tab types a tab
# into a multi-line edit on Windows; Wine's dialog manager keeps it from the
# control and moves the focus instead: pinned here as Wine does it.
clear_line 1028
probe select-all 1028
probe paste 1028 "$(printf 'x' | xxd -p)"
click 1028
xdotool key End Tab
for _ in $(seq 50); do [ "$(probe focus | tr -d '\r')" != 1028 ] && break; sleep 0.1; done
[ "$(probe focus | tr -d '\r')" != 1028 ] || fail "Tab did not leave the Text box"
expect_box "Tab typed nothing into Text" 1028 "x"
click 1028
xdotool key End ctrl+Tab
for _ in $(seq 50); do [ "$(probe focus | tr -d '\r')" != 1028 ] && break; sleep 0.1; done
echo "Ctrl+Tab in Text under Wine: focus on $(probe focus | tr -d '\r'), Text holds $(probe read 1028 | od -An -c | tr -s ' ')"
expect_box "Ctrl+Tab under Wine types nothing into Text" 1028 "x"

click 1024
xdotool key Escape
expect_exit_status_1 "$pid" "the program"

# Whatever the system's code page: Japanese typed through Unicode messages and
# Result read in UTF-16 give the same groups under a Japanese system (932) and
# a Western one (1252). The status line says why the Result is what it is.
utf8_hex() { printf '%b' "$1" | xxd -p | tr -d '\n'; }
# Waits until box ID, read in UTF-16, holds TEXT (UTF-8, printf escapes), the cost of a match left out.
# expect_tip WHAT TEXT: the status line's tooltip, where a sentence longer than the line is whole, holds TEXT.
expect_tip() {
    for _ in $(seq 50); do probe tooltip 1030 > "$work/tip"; grep -qF "$2" "$work/tip" && return 0; sleep 0.1; done
    fail "$1: the tooltip holds '$(cat "$work/tip")'"
}
expect_wide() {
    local what=$1 id=$2 want seen
    want=$(printf '%b' "$3")
    for _ in $(seq 50); do
        seen=$(probe readw "$id" | sed -E 's/ · [0-9.,]+ ms · [0-9,]+ (steps?|ステップ)//; s/ — ⚠ .*$//')
        [ "$seen" = "$want" ] && return 0
        sleep 0.1
    done
    fail "$what: box $id holds '$seen'"
}
set_box() {
    probe select-all "$1"
    probe typew "$1" "$(utf8_hex "$2")"
}
for lang in ja_JP.UTF-8:932 en_US.UTF-8:1252; do
    export LANG=${lang%%:*}
    [ "$(probe acp | tr -d '\r')" = "${lang##*:}" ] || fail "the ANSI code page under $LANG is $(probe acp), not ${lang##*:}"
    wine "$exe" &
    pid=$!
    probe wait || { fail "the dialog did not appear under $LANG"; continue; }
    set_box 1024 '東京(.*)'
    set_box 1028 '東京都千代田区'
    expect_wide "Japanese under $LANG" 1029 'group[0] [東京都千代田区]\r\ngroup[1] [都千代田区]\r\n'
    expect_wide "the status of a match under $LANG" 1030 'Match: 1 capture group'
    set_box 1024 '(.)(.*)'
    set_box 1028 '©😀'
    # Each character that code page 932 lacks becomes one "?", as in the Linux window.
    expect_wide "characters outside code page 932 under $LANG" 1029 'group[0] [??]\r\ngroup[1] [?]\r\ngroup[2] [?]\r\n'
    set_box 1024 '東('
    expect_wide "the status of an invalid expression under $LANG" 1030 'Invalid expression (5) at character 2: unmatched parenthesis'
    expect_wide "the Result of an invalid expression under $LANG" 1029 ''
    # An expression whose cost explodes: the growth warning follows the sentence, whole in the tooltip.
    set_box 1024 '(a+)+b'
    set_box 1028 'aab'
    for _ in $(seq 100); do probe tooltip 1030 > "$work/tip"; grep -q '⚠' "$work/tip" && break; sleep 0.1; done
    grep -q '^Match: 1 capture group · .* — ⚠ exponential: «a» then [0-9,]* × «a» takes about [0-9,]* M steps.\?$' "$work/tip" ||
        fail "the growth warning under $LANG: $(cat "$work/tip")"
    # What the toolchain's own library answers: a clause where it differs, every answer in the
    # tooltip (libc++ is not there on Windows); no clause where it agrees.
    set_box 1024 '(?:(a)|b)\\1'
    set_box 1028 'b'
    expect_wide "a library that differs under $LANG" 1030 'Match: 1 capture group — libstdc++: no match'
    for _ in $(seq 50); do probe tooltip 1030 > "$work/tip"; grep -q 'libc++' "$work/tip" && break; sleep 0.1; done
    grep -q '^libstdc++: no match' "$work/tip" && grep -q '^libc++ not available: ' "$work/tip" ||
        fail "each library's answer in the tooltip under $LANG: $(cat "$work/tip")"
    set_box 1028 'a'
    expect_wide "libraries that agree under $LANG" 1030 'No match: the expression must describe the whole text'
    set_box 1024 '千代田'
    set_box 1028 '東京都千代田区'
    expect_tip "the furthest point under $LANG" 'No match: stops at character 1 — expects «千»; found «東»; matches «千代田» at characters 4–6 — Search (Alt+2) lists every match'
    # A look-alike where the match stops: the status line names both.
    set_box 1024 '[0-9]+'
    set_box 1028 '12３4'
    # The sentence is longer than the status line's two lines: whole in its tooltip.
    want='No match: stops at character 3 — expects one of «0-9» or the end of the text; found «３» (a full-width digit): the expression takes «3» here'
    for _ in $(seq 50); do probe tooltip 1030 > "$work/tip"; grep -qF "$want" "$work/tip" && break; sleep 0.1; done
    grep -qF "$want" "$work/tip" || fail "a look-alike under $LANG: $(cat "$work/tip")"
    # The modes from the keyboard: Alt+2 lists every match, Alt+3 shows the Format box and replaces.
    set_box 1024 '(\d+)月'
    set_box 1028 '３月10月'
    click 1024
    xdotool key alt+2
    expect_wide "Search under $LANG" 1029 'match[1] characters 1-2\r\ngroup[0] [３月]\r\ngroup[1] [３]\r\nmatch[2] characters 3-5\r\ngroup[0] [10月]\r\ngroup[1] [10]\r\n'
    [ "$(probe visible 1031 | tr -d '\r')" = 0 ] || fail "the Format box shows in Search under $LANG"
    xdotool key alt+3
    for _ in $(seq 50); do [ "$(probe visible 1031 | tr -d '\r')" = 1 ] && break; sleep 0.1; done
    [ "$(probe visible 1031 | tr -d '\r')" = 1 ] || fail "no Format box in Replace under $LANG"
    set_box 1031 '$1/'
    expect_wide "Replace under $LANG" 1029 '３/10/'
    click 1024
    xdotool key alt+1
    expect_tip "Match again under $LANG" 'No match: stops at character 3 — expects the end of the text; found «1»; matches «３月» at characters 1–2 — Search (Alt+2) lists every match'
    [ "$(probe visible 1031 | tr -d '\r')" = 0 ] || fail "the Format box stays in Match under $LANG"
    # icase from the Options submenu of the system menu (its first item): the full-width letters fold.
    set_box 1024 'ａｂｃ'
    set_box 1028 'ＡＢＣ'
    expect_wide "no match without icase under $LANG" 1029 ''
    probe syscommand 0x400
    expect_wide "icase under $LANG" 1029 'group[0] [ＡＢＣ]\r\n'
    probe tooltip 1030 > "$work/tip"
    grep -q '· icase' "$work/tip" || fail "the status line names no icase under $LANG: $(cat "$work/tip")"
    probe syscommand 0x400
    probe close
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    wait "$pid"
    status=$?
    [ "$status" = 1 ] || fail "exit status under $LANG after the close box: $status, not 1"
done

# Kept cases: a session that names a suite opens it in the Cases window, the
# failing case first; a key that makes it pass, a case chosen with the pointer,
# the Text added as a case and saved; the session kept by the close box.
export LANG=ja_JP.UTF-8 LC_MESSAGES=en_US.UTF-8
settings=${TARNWICK_CONFIG_DIR#Z:}
mkdir -p "$settings"
cat > "$settings/postcodes.json" <<'SUITE'
{"tarnwick-cases": 1, "expression": "〒[0-9]{3}-[0-9]{4}", "cases": [
  {"name": "ASCII digits", "text": "〒100-0001", "expect": {"matches": true}},
  {"name": "full-width digits", "text": "〒１００-０００１", "expect": {"matches": true}},
  {"name": "too short", "text": "〒100-001", "expect": {"matches": false}}]}
SUITE
printf '{"tarnwick-session": 1, "text": "〒100-0001", "suite": "Z:%s/postcodes.json", "window": {"tarnwick-cases": 1, "expression": "〒[0-9]{3}-[0-9]{4}", "mode": "match", "cases": []}}' \
    "$settings" > "$settings/session.json"
# expect_cases WHAT LINES: the Cases window's heading and rows, one a line.
expect_cases() {
    local seen
    for _ in $(seq 50); do
        seen=$(probe cases | tr -d '\r')
        [ "$seen" = "$2" ] && return 0
        sleep 0.1
    done
    fail "$1: the Cases window shows '$seen'"
}
wine "$exe" &
pid=$!
if probe wait; then
    expect_wide "the session's expression" 1024 '〒[0-9]{3}-[0-9]{4}'
    expect_cases "the failing case first" "Cases: postcodes.json   ✓ 2  ✗ 1
✗  full-width digits
✓  ASCII digits
✓  too short"
    set_box 1024 '〒\d{3}-\d{4}'
    expect_cases "a key that makes it pass" "Cases: postcodes.json   ✓ 3  ✗ 0
✓  ASCII digits
✓  full-width digits
✓  too short"
    xdotool mousemove $(probe cases-row-centre 2) click 1
    expect_wide "the chosen case's text" 1028 '〒100-001'
    expect_wide "its verdict" 1030 '«too short»: as expected — No match: the expression must describe the whole text'
    set_box 1028 '〒１２３-４５６７'
    expect_wide "the Result of the Text to keep" 1029 'group[0] [〒１２３-４５６７]\r\n'
    xdotool mousemove $(probe cases-centre 7) click 1
    expect_cases "the Text added as a case" "Cases: postcodes.json *   ✓ 4  ✗ 0
✓  ASCII digits
✓  full-width digits
✓  too short
✓  Case 4"
    # The Explanation window from the system menu: the parts of the expression, following it.
    probe syscommand 0x310
    for _ in $(seq 50); do probe explanation > "$work/explained" 2>/dev/null && grep -q '^    \\d  ' "$work/explained" && break; sleep 0.1; done
    head -1 "$work/explained" | grep -qF '〒\d{3}-\d{4}  ' && grep -q '^  \\d{3}  ' "$work/explained" &&
        grep -q '^    \\d  ' "$work/explained" || fail "the Explanation window: $(cat "$work/explained")"
    set_box 1024 '(x)+'
    for _ in $(seq 50); do head -1 "$work/explained" | grep -qF '(x)+  ' && break; sleep 0.1; probe explanation > "$work/explained"; done
    grep -q '^    (x)  ' "$work/explained" || fail "the Explanation window follows the expression: $(cat "$work/explained")"
    set_box 1024 '〒\d{3}-\d{4}'
    xdotool mousemove $(probe cases-centre 5) click 1
    for _ in $(seq 50); do grep -q '"Case 4"' "$settings/postcodes.json" && break; sleep 0.1; done
    grep -q '"expression": "〒\\\\d{3}-\\\\d{4}"' "$settings/postcodes.json" && grep -q '"Case 4"' "$settings/postcodes.json" ||
        fail "Save wrote the suite: $(cat "$settings/postcodes.json")"
    probe close
    wait "$pid"
    python3 -c 'import json, sys; s = json.load(open(sys.argv[1])); sys.exit(s["text"] != "〒１２３-４５６７" or "unsaved" in s)' \
        "$settings/session.json" || fail "the session kept by the close box: $(cat "$settings/session.json")"
else
    fail "the dialog did not appear with a suite in its session"
fi

# With a Japanese interface the dialog speaks Japanese: its status line and the Result's markers.
unset LC_MESSAGES
export LANG=ja_JP.UTF-8
wine "$exe" &
pid=$!
if probe wait; then
    set_box 1024 '東('
    expect_wide "the status of an invalid expression in Japanese" 1030 '無効な正規表現 (5)、2 文字目: かっこが対応していません'
    set_box 1024 '東京(.*)'
    set_box 1028 '東京都千代田区'
    expect_wide "the status of a match in Japanese" 1030 '一致: キャプチャグループ 1 個'
    probe close
    wait "$pid"
else
    fail "the dialog did not appear with a Japanese interface"
fi

wineserver -k 2>/dev/null
echo "$failures failed"
[ "$failures" = 0 ]
