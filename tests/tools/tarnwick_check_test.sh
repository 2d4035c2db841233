#!/usr/bin/env bash
# End-to-end checks of tarnwick-check: output bytes and exit status.
# Usage: tarnwick_check_test.sh path/to/tarnwick-check [path/to/tarnwick-cipher]
set -u
# English, whatever the machine's locale: the Japanese ones are asked for below.
export LC_ALL=C.UTF-8
unset LANGUAGE
check=$1
failures=0
scratch=$(mktemp)
trap 'rm -f "$scratch"' EXIT

# expect NAME WANT_STATUS WANT_STDOUT_HEX COMMAND...  (stdin comes from the caller)
expect() {
    local name=$1 want_status=$2 want_out=$3
    shift 3
    local out status
    "$@" > "$scratch" 2>/dev/null
    status=$?
    out=$(od -An -tx1 < "$scratch" | tr -d ' \n')
    if [ "$status" != "$want_status" ] || [ "$out" != "$want_out" ]; then
        echo "FAIL $name: status $status (want $want_status), stdout $out (want $want_out)"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}
hex() { printf '%b' "$1" | od -An -tx1 | tr -d ' \n'; }

expect hereString 0 "$(hex 'group[0] [03-1234]\r\ngroup[1] [03]\r\ngroup[2] [1234]\r\n')" \
    "$check" '(\d+)-(\d+)' <<< '03-1234'
expect noMatch 1 "" "$check" '(\d+)-(\d+)' <<< 'tel 03-1234'
expect invalid 2 "$(hex '5:regular expression error\n')" "$check" '(' <<< 'abc'
expect stopped 2 "$(hex '11:regular expression error\n')" "$check" '(a+)+b' <<< 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'
expect bothEmpty 1 "" "$check" '' < /dev/null
expect linesJoined 0 "$(hex 'group[0] [abcdef]\r\ngroup[1] [abc]\r\n')" "$check" '(.*)def' < <(printf 'abc\ndef')
expect crlfJoinedToo 0 "$(hex 'group[0] [abcdef]\r\n')" "$check" 'abcdef' < <(printf 'abc\r\ndef\r\n')
expect rawKeepsLineFeed 0 "$(hex 'group[0] [a\nb]\r\n')" "$check" --raw 'a\n^b' < <(printf 'a\nb')
expect utf8 0 "$(hex 'group[0] [\xe6\x9d\xb1\xe4\xba\xac]\r\ngroup[1] [\xe4\xba\xac]\r\n')" \
    "$check" '東(.)' < <(printf '東京')
expect utf8NotInCp932 0 "$(hex 'group[0] [?]\r\n')" "$check" '\?' < <(printf '\xc3\xa9')
expect cp932 0 "$(hex 'group[0] [\x93\x8c\x8b\x9e]\r\ngroup[1] [\x8b\x9e]\r\n')" \
    "$check" --cp932 "$(printf '\x93\x8c(.)')" < <(printf '\x93\x8c\x8b\x9e')
printf 'x' > "${TMPDIR:-/tmp}/tarnwick-check-input.$$"
expect fromFile 0 "$(hex 'group[0] [x]\r\n')" "$check" 'x' "${TMPDIR:-/tmp}/tarnwick-check-input.$$"
rm -f "${TMPDIR:-/tmp}/tarnwick-check-input.$$"
expect version 0 "$(hex "ver${TARNWICK_VERSION:?the project version}\\n")" "$check" --version
[ -n "${TARNWICK_WINDOW:-}" ] && expect windowVersion 0 "$(hex "tarnwick ver${TARNWICK_VERSION}\\n")" "$TARNWICK_WINDOW" --version
# --search lists every match as a std::regex_iterator loop finds them; --replace writes the replaced text.
expect search 0 "$(hex 'match[1] characters 5-6\r\ngroup[0] [03]\r\nmatch[2] characters 8-11\r\ngroup[0] [1234]\r\n')" \
    "$check" --search '\d+' <<< 'tel 03-1234'
expect searchEmptyMatches 0 "$(hex 'match[1] empty, before character 1\r\ngroup[0] []\r\nmatch[2] character 1\r\ngroup[0] [b]\r\nmatch[3] empty, before character 2\r\ngroup[0] []\r\n')" \
    "$check" --search '|b' < <(printf 'b')
expect searchNone 1 "" "$check" --search 'z' <<< 'abc'
expect searchInvalid 2 "$(hex '5:regular expression error\n')" "$check" --search '(' <<< 'abc'
expect searchJapanese 0 "$(hex 'match[1] character 1\r\ngroup[0] [\xef\xbc\x93]\r\nmatch[2] characters 3-4\r\ngroup[0] [10]\r\n')" \
    "$check" --search '\d+' < <(printf '３月10日')
expect replace 0 "$(hex '1a2b')" "$check" --replace '$2$1' '(\w)(\d)' < <(printf 'a1b2')
expect replaceFirstOnly 0 "$(hex 'xaa')" "$check" --replace x --first-only a < <(printf 'aaa')
expect replaceJoined 0 "$(hex '[ab][cd]')" "$check" --join-lines --replace '[$&]' '\w\w' < <(printf 'ab\r\ncd')
expect replaceKeepsLines 0 "$(hex '[ab]\r\n[cd]')" "$check" --replace '[$&]' '\w\w' < <(printf 'ab\r\ncd')
expect replaceCp932 0 "$(hex '\x82\xa0-')" "$check" --cp932 --replace "$(printf '\x82\xa0')-" "$(printf '\x82\xa0')" < <(printf '\x82\xa0')
expect replaceNone 1 "$(hex 'abc')" "$check" --replace x z < <(printf 'abc')
expect firstOnlyNeedsReplace 3 "" "$check" --first-only a <<< 'a'
expect searchOrReplace 3 "" "$check" --search --replace x a <<< 'a'
json_is() {
    local name=$1 want=$2
    shift 2
    local got
    got=$("$@" 2>/dev/null | /usr/bin/python3 -c 'import json, sys
d = json.load(sys.stdin)
d.pop("ms", None); d.pop("steps", None); d.pop("explanation", None)
print(json.dumps(d, sort_keys=True, ensure_ascii=False))')
    if [ "$got" = "$want" ]; then echo "ok   $name"; else echo "FAIL $name: $got"; failures=$((failures + 1)); fi
}
json_is searchJson '{"count": 2, "matches": [{"groups": [{"end": 2, "start": 1, "text": "1"}, null]}, {"groups": [{"end": 4, "start": 3, "text": "x"}, {"end": 4, "start": 3, "text": "x"}]}], "mode": "search", "status": "matched", "truncated": false}' \
    "$check" --search --json '\d|(x)' < <(printf 'a1bx')
json_is searchJsonInvalid '{"code": 5, "count": 0, "matches": [], "mode": "search", "position": 0, "reason": "unmatched parenthesis", "status": "invalid", "truncated": false}' \
    "$check" --search --json '(' < <(printf 'a')
# --engines: each library's own answer to the expression as typed; the exit status stays the Result's.
engines_are() {
    local name=$1 want=$2
    shift 2
    local got
    got=$("$@" 2>/dev/null | /usr/bin/python3 -c 'import json, sys
d = json.load(sys.stdin)
for e in d.get("engines", {}).values():
    e.pop("steps", None)
    if e.get("status") == "unavailable": e["why"] = bool(e.get("why"))
print(d["status"], json.dumps(d.get("engines"), sort_keys=True, ensure_ascii=False))')
    if [ "$got" = "$want" ]; then echo "ok   $name"; else echo "FAIL $name: $got"; failures=$((failures + 1)); fi
}
engines_are enginesCaptureReset 'matched {"libc++": {"clause": "libc++: group 1 = none (here «a»)", "differs": true, "groups": [{"end": 2, "start": 0, "text": "ab"}, null], "status": "matched"}, "libstdc++": {"differs": false, "groups": [{"end": 2, "start": 0, "text": "ab"}, {"end": 1, "start": 0, "text": "a"}], "status": "matched"}}' \
    "$check" --engines --json '(?:(a)|b)*' < <(printf 'ab')
engines_are enginesSearch 'matched {"libc++": {"clause": "libc++: 1 matches (here 2)", "count": 1, "differs": true, "matches": [{"groups": [{"end": 1, "start": 0, "text": "1"}]}], "status": "matched", "truncated": false}, "libstdc++": {"clause": "libstdc++: 1 matches (here 2)", "count": 1, "differs": true, "matches": [{"groups": [{"end": 1, "start": 0, "text": "1"}]}], "status": "matched", "truncated": false}}' \
    "$check" --engines --json --search '\d' < <(printf '1２')
engines_are enginesRejected 'invalid {"libc++": {"clause": "libc++ rejects it too, with error 2 (here 7)", "code": 2, "differs": true, "reason": "invalid escape sequence", "status": "invalid"}, "libstdc++": {"code": 7, "differs": false, "reason": "invalid repetition count", "status": "invalid"}}' \
    "$check" --engines --json '\p{Han}' < <(printf 'a')
# A missing, broken or foreign library is an answer of its own; the Result is unchanged.
printf 'not a library' > "$scratch.so"
for library in /nonexistent/libtarnwick-libcxx.so "$scratch.so" "$(ldd /bin/sh | awk '/libc.so/ {print $3}')"; do
    engines_are "enginesUnavailable ${library##*/}" 'matched {"libc++": {"status": "unavailable", "why": true}, "libstdc++": {"differs": false, "groups": [{"end": 1, "start": 0, "text": "a"}], "status": "matched"}}' \
        env TARNWICK_LIBCXX_ENGINE="$library" "$check" --engines --json 'a' < <(printf 'a')
done
rm -f "$scratch.so"
expect enginesExitStatusIsTheResults 0 "$(hex 'group[0] [\xef\xbc\x93]\r\n\nlibstdc++: no match\nlibc++: no match\n')" \
    "$check" --engines '\d' < <(printf '３')
json_is replaceJson '{"count": 1, "mode": "replace", "options": {"collate": false, "formatFlags": ["format_first_only"], "icase": false, "lines": "lineFeeds", "linesKept": true, "matchFlags": [], "multiline": false, "nosubs": false, "optimize": false}, "status": "matched", "text": "京都都"}' \
    "$check" --replace '京' --json --first-only '.(?=都)' < <(printf '東都都')
json_is replaceJsonHex '{"count": 1, "hex": "815b", "mode": "replace", "status": "matched"}' \
    "$check" --replace "$(printf '\x81\x5b')" --json --cp932 '-' < <(printf '-')
expect unreadableFile 3 "" "$check" 'x' /nonexistent/file
expect noExpression 3 "" "$check"
expect unknownOption 3 "" "$check" --bogus x

# stderr_is NAME WANT_STATUS WANT_STDERR COMMAND...: standard output is the caller's
stderr_is() {
    local name=$1 want_status=$2 want_err=$3
    shift 3
    local err status
    # The time a match took varies from run to run; its steps do not.
    err=$("$@" 2>&1 >&3)
    status=$?
    err=$(printf '%s' "$err" | sed -E 's/[0-9][0-9.,]* ms/N ms/g')
    if [ "$status" != "$want_status" ] || [ "$err" != "$want_err" ]; then
        echo "FAIL $name: status $status (want $want_status), stderr '$err' (want '$want_err')"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}
exec 3>/dev/null
stderr_is directoryIsUnreadable 3 "tarnwick-check: cannot read /: Is a directory" "$check" 'a*' /
# A redirection of the function call would not reach the program itself.
closed_stdin() { "$@" <&-; }
stderr_is closedStdinIsUnreadable 3 "tarnwick-check: cannot read standard input: Bad file descriptor" \
    closed_stdin "$check" 'a*'
stderr_is zeroByteIsNamed 0 "tarnwick-check: the text holds a zero byte at offset 2; it ends there" \
    "$check" ab < <(printf 'ab\0cd')
stderr_is unknownOptionIsNamed 3 "tarnwick-check: The following argument was not expected: -x (see --help)" "$check" -x
# The parser's other messages, in English and under a Japanese locale; the exit status stays 3.
while IFS='|' read -r name english japanese arguments; do
    # shellcheck disable=SC2086  # the arguments are words
    stderr_is "parser$name" 3 "tarnwick-check: $english (see --help)" "$check" $arguments
    # shellcheck disable=SC2086
    stderr_is "parser${name}InJapanese" 3 "tarnwick-check: $japanese (--help を参照)" env LC_ALL=ja_JP.UTF-8 "$check" $arguments
done <<'ROWS'
Unknown|The following argument was not expected: --bogus|予期しない引数です: --bogus|--bogus a
Extras|The following arguments were not expected: c d|予期しない引数です: c d|a b c d
MissingValue|--replace needs a value|--replace には値が必要です|--replace
Excluded|--json cannot be used with --cpp|--json は --cpp と同時に指定できません|--json --cpp a
Needed|--first-only needs --replace too|--first-only には --replace も必要です|--first-only a
ROWS
stderr_is explainInvalid 2 "tarnwick-check: Invalid expression (7) at character 1: Unicode properties such as \\p{Han} are not part of this grammar; try a class such as [一-龥] or [[:alpha:]]" \
    "$check" --explain '\p{Han}+' <<< '漢字'
stderr_is explainMatch 0 "tarnwick-check: Match: 2 capture groups · N ms · 51 steps" "$check" --explain '(\d+)-(\d+)' <<< '03-1234'
stderr_is explainNoMatch 1 "tarnwick-check: No match: stops at character 1 — expects «東»; found «a»; matches «東京» at characters 4–5 — Search (Alt+2) lists every match · N ms · 55 steps" \
    "$check" --explain '東京' < <(printf 'ab\n東京都')
# Where the attempt that got furthest failed, and the look-alike it would have taken there.
stderr_is explainLookAlike 1 "tarnwick-check: No match: stops at character 7 — expects a digit or «-»; found «－» (a dash, U+FF0D): the expression takes «-» here · N ms · 248 steps" \
    "$check" --explain '\D*\d+-\d+' < <(printf 'tel 03－1234')
# A search that finds nothing names the look-alike, as Match does.
stderr_is explainSearchLookAlike 1 "tarnwick-check: No match anywhere in the text — at character 1, found «カ» (full-width katakana): the expression takes «ｶ» here · N ms" \
    "$check" --search --explain -- 'ｶ' < <(printf 'カ')
# Under a Japanese locale the messages are Japanese; the JSON and the report line are not.
stderr_is explainInvalidInJapanese 2 "tarnwick-check: 無効な正規表現 (5)、2 文字目: かっこが対応していません" \
    env LC_ALL=ja_JP.UTF-8 "$check" --explain '東(' <<< '東京'
stderr_is explainNoMatchInJapanese 1 "tarnwick-check: 一致なし: 1 文字目で止まりました — ここには「東」が必要です。実際は「a」です。「東京」は 4–5 文字目に一致します — 検索 (Alt+2) ですべての一致を一覧できます · N ms · 55 ステップ" \
    env LC_ALL=ja_JP.UTF-8 "$check" --explain '東京' < <(printf 'ab\n東京都')
stderr_is unreadableInJapanese 3 "tarnwick-check: /nonexistent を読めません: そのようなファイルやディレクトリはありません" \
    env LC_ALL=ja_JP.UTF-8 "$check" 'a*' /nonexistent
for arguments in "(" "東京" "(a+)+b"; do
    english=$("$check" --json "$arguments" <<< '東京都' | sed -E 's/"ms":[0-9.e+-]+/"ms":N/')
    japanese=$(LC_ALL=ja_JP.UTF-8 "$check" --json "$arguments" <<< '東京都' | sed -E 's/"ms":[0-9.e+-]+/"ms":N/')
    if [ "$english" = "$japanese" ] && [ -n "$english" ]; then
        echo "ok   jsonTheSameInJapanese $arguments"
    else
        echo "FAIL jsonTheSameInJapanese $arguments: '$english' and '$japanese'"
        failures=$((failures + 1))
    fi
done
if LC_ALL=ja_JP.UTF-8 "$check" --help | grep -q '^使い方: tarnwick-check \[オプション\]'; then
    echo "ok   helpInJapanese"
else
    echo "FAIL helpInJapanese: $(LC_ALL=ja_JP.UTF-8 "$check" --help | head -n 3)"
    failures=$((failures + 1))
fi
stderr_is explainStopped 2 "tarnwick-check: Stopped at the work limit (11) after 64,007,043 steps, N ms" \
    "$check" --explain '(a+)+b' <<< aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac
printf '(\\d+)-(\\d+)\n' > "${TMPDIR:-/tmp}/tarnwick-expression.$$"
printf '03-1234' > "${TMPDIR:-/tmp}/tarnwick-text.$$"
expect expressionFile 0 "$(hex 'group[0] [03-1234]\r\ngroup[1] [03]\r\ngroup[2] [1234]\r\n')" \
    "$check" -e "${TMPDIR:-/tmp}/tarnwick-expression.$$" "${TMPDIR:-/tmp}/tarnwick-text.$$"
expect expressionFileAndStdin 0 "$(hex 'group[0] [03-1234]\r\ngroup[1] [03]\r\ngroup[2] [1234]\r\n')" \
    "$check" --expression-file "${TMPDIR:-/tmp}/tarnwick-expression.$$" < "${TMPDIR:-/tmp}/tarnwick-text.$$"
stderr_is expressionFileMissing 3 "tarnwick-check: cannot read /nonexistent: No such file or directory" \
    "$check" -e /nonexistent < /dev/null
rm -f "${TMPDIR:-/tmp}/tarnwick-expression.$$" "${TMPDIR:-/tmp}/tarnwick-text.$$"
exec 3>/dev/full
stderr_is fullDiskIsNoticed 3 "tarnwick-check: cannot write standard output: No space left on device" \
    "$check" '(a+)(b+)' <<< aaabbb
stderr_is fullDiskForTheReportLine 3 "tarnwick-check: cannot write standard output: No space left on device" \
    "$check" '(' <<< a
closed_stdout() { "$@" >&-; }
stderr_is closedStdoutIsNoticed 3 "tarnwick-check: cannot write standard output: Bad file descriptor" \
    closed_stdout "$check" a <<< a
exec 3>/dev/null
if [ -n "${2:-}" ]; then
    cipher=$2
    stderr_is cipherClosedStdin 3 "tarnwick-cipher: cannot read standard input: Bad file descriptor" \
        closed_stdin "$cipher" encrypt --key 0123456789abcdef
    exec 3>/dev/full
    stderr_is cipherFullDisk 3 "tarnwick-cipher: cannot write standard output: No space left on device" \
        "$cipher" encrypt --key 0123456789abcdef <<< text
fi
exec 3>&-

# --json, read back by Python's json module: spans count the characters of the
# text as given, a group across a line break spans it, an unset group is null.
json_is() {
    local name=$1 want=$2
    shift 2
    local got
    # "ms" varies from run to run: only its type is checked.
    got=$("$@" 2>/dev/null | /usr/bin/python3 -c 'import json, sys
d = json.load(sys.stdin)
if not isinstance(d.pop("ms", 0.0), float): d["ms"] = "not a number"
print(json.dumps(d, sort_keys=True, ensure_ascii=False))')
    if [ "$got" = "$want" ]; then echo "ok   $name"; else echo "FAIL $name: $got"; failures=$((failures + 1)); fi
}
json_is jsonSpans '{"explanation": "Match: 3 capture groups", "groups": [{"end": 5, "start": 0, "text": "東京xy"}, {"end": 3, "start": 0, "text": "東京"}, null, {"end": 5, "start": 4, "text": "y"}], "status": "matched", "steps": 59}' \
    "$check" --json '(.+)(z)?x(y)' < <(printf '東\n京xy')
json_is jsonCrLfInput '{"explanation": "Match: 1 capture group", "groups": [{"end": 6, "start": 0, "text": "abcd"}, {"end": 5, "start": 1, "text": "bc"}], "status": "matched", "steps": 33}' \
    "$check" --json 'a(bc)d' < <(printf 'ab\r\ncd')
json_is jsonInvalid '{"code": 5, "explanation": "Invalid expression (5) at character 1: unmatched parenthesis", "groups": [], "position": 0, "reason": "unmatched parenthesis", "status": "invalid"}' \
    "$check" --json '(a' <<< 'a'
json_is jsonNoMatch '{"explanation": "No match: stops at character 1 — expects «b»; found «a»; matches «bb» at characters 4–5 — Search (Alt+2) lists every match", "furthest": {"at": 0, "expected": "«b»", "found": "a"}, "groups": [], "hints": [], "partial": {"end": 5, "start": 3, "text": "bb"}, "status": "noMatch", "steps": 55}' \
    "$check" --json 'b+' < <(printf 'a\r\nbbc')
json_is jsonRawLineFeed '{"explanation": "No match: stops at character 1 — expects «b»; found «a»; matches «b» at character 3 — Search (Alt+2) lists every match", "furthest": {"at": 0, "expected": "«b»", "found": "a"}, "groups": [], "hints": [], "partial": {"end": 3, "start": 2, "text": "b"}, "status": "noMatch", "steps": 52}' \
    "$check" --json --raw 'b' < <(printf 'a\nbc')
# The look-alike hints: each kind where its twin is taken and the found character is not.
json_is jsonLookAlikes '{"explanation": "No match: stops at character 3 — expects one of «0-9»; found «３» (a full-width digit): the expression takes «3» here", "furthest": {"at": 2, "expected": "one of «0-9»", "found": "３"}, "groups": [], "hints": [{"at": 2, "found": "３", "kind": "fullwidth-digit", "message": "found «３» (a full-width digit): the expression takes «3» here", "twin": "3"}], "status": "noMatch", "steps": 64}' \
    "$check" --json '[0-9][0-9][0-9]' < <(printf '12３')
json_is jsonKanaRange '{"explanation": "No match: stops at character 1 — expects one of «ァ-ン»; found «ヴ»; matches «ァイオリン» at characters 2–6 — Search (Alt+2) lists every match — «ァ-ン» leaves out «ヴヵヶー»", "furthest": {"at": 0, "expected": "one of «ァ-ン»", "found": "ヴ"}, "groups": [], "hints": [{"at": 1, "end": 4, "kind": "kana-range", "left": "ヴヵヶー", "message": "«ァ-ン» leaves out «ヴヵヶー»"}], "partial": {"end": 6, "start": 1, "text": "ァイオリン"}, "status": "noMatch", "steps": 64}' \
    "$check" --json '[ァ-ン]+' < <(printf 'ヴァイオリン')
json_is jsonCp932 '{"explanation": "Match, no capture groups", "groups": [{"end": 2, "hex": "938c8b9e", "start": 0}], "status": "matched", "steps": 25}' \
    "$check" --json --cp932 '..' < <(printf '\x93\x8c\x8b\x9e')

# --from-cpp reads the expression as a C++ literal; a refused one is bad usage.
expect fromCpp 0 "$(hex 'group[0] [03-1234]\r\ngroup[1] [03]\r\n')" "$check" --from-cpp 'L"(\\d+)" LR"(-\d+)"' <<< '03-1234'
expect fromCppJapanese 0 "$(hex 'group[0] [\xe6\x9d\xb1\xe4\xba\xac]\r\n')" "$check" --from-cpp 'L"\u6771\u4EAC"' < <(printf '東京')
exec 3>/dev/null
stderr_is fromCppRefused 3 'tarnwick-check: not a string literal: unterminated " at character 2' "$check" --from-cpp 'L"(\\d+' <<< 1
exec 3>&-

# Under a tight address-space limit the matching stack is smaller, never
# missing: a short text gives its Result, a long one stops at the stack limit
# (12). The sanitizers' shadow memory needs more address space than these.
if [ "${TARNWICK_SANITIZE:-OFF}" != ON ]; then
    long_text=$(mktemp)
    head -c 3000000 /dev/zero | tr '\0' a > "$long_text"
    huge_text=$(mktemp)
    head -c 40000000 /dev/zero | tr '\0' a > "$huge_text"  # its wide copy alone is 160 MB
    for limit in 1500000000 600000000; do
        expect "shortTextUnder$limit" 0 "$(hex 'group[0] [abc]\r\ngroup[1] [abc]\r\n')" \
            prlimit --as=$limit "$check" --raw '(.*)' < <(printf abc)
        expect "longTextUnder$limit" 2 "$(hex '12:regular expression error\n')" \
            prlimit --as=$limit "$check" --raw '(.)*' "$long_text"
    done
    exec 3>/dev/null
    stderr_is outOfMemoryIsSaid 2 "tarnwick-check: out of memory evaluating this text (std::bad_alloc)" \
        prlimit --as=150000000 "$check" --raw '(.)*' "$huge_text"
    exec 3>&-
    rm -f "$long_text" "$huge_text"
fi

# --cpp prints a program that compiles and, run, gives the same Result as
# tarnwick-check, for expressions that the plain engine reads as we do.
snippet_dir=$(mktemp -d)
cpp_agrees() {
    local name=$1 expression=$2 text=$3 want got status want_status
    shift 3  # the mode's options, if any
    want=$("$check" "$@" "$expression" <<< "$text" | tr -d '\r'; echo "status ${PIPESTATUS[0]}")
    "$check" --cpp "$@" "$expression" <<< "$text" > "$snippet_dir/$name.cpp"
    if ! "${TARNWICK_CXX:-c++}" -std=c++17 -Wall -Werror -o "$snippet_dir/$name" "$snippet_dir/$name.cpp" 2> "$snippet_dir/$name.log"; then
        echo "FAIL $name: the snippet does not compile: $(head -3 "$snippet_dir/$name.log")"
        failures=$((failures + 1))
        return
    fi
    got=$(LC_ALL=C.UTF-8 "$snippet_dir/$name" | tr -d '\r'; echo "status ${PIPESTATUS[0]}")
    if [ "$got" = "$want" ]; then echo "ok   $name"; else echo "FAIL $name: '$got' (want '$want')"; failures=$((failures + 1)); fi
}
cpp_agrees cppGroups '(\d+)-(\d+)' '03-1234'
cpp_agrees cppUnsetGroup '(x)?y("|\\)' 'y\'
cpp_agrees cppAnchors '^a.c$' 'abc'
cpp_agrees cppNoMatch '\d+' 'abc'
cpp_agrees cppJapanese '東(.)(.*)' '東京都千代田区'
cpp_agrees cppEscapes '[?][?]=\t*"' '??="'
cpp_agrees cppSearch '(\d+)(x)?' 'a1b22x' --search
cpp_agrees cppSearchEmpty '(?=b)|b' 'bb' --search
cpp_agrees cppSearchNone 'z' 'abc' --search
cpp_agrees cppReplace '(\w)(\d)' 'a1b2' --replace '[$2$1$&]'
cpp_agrees cppReplaceFirst 'b' 'abcb' --first-only --replace "\$\$\$\`"
# The options a program passes, in the constructor and the calls.
cpp_agrees cppIcase '(ab)c' 'ABC' --icase
cpp_agrees cppMultiline '^b' $'a\r\nb' --search --multiline --raw  # each character counted as the program counts it
cpp_agrees cppTextEnds '^b|a$' $'a\nb' --search --text-ends
cpp_agrees cppNotBol '^a|b' 'ab' --search --match-flags not_bol
cpp_agrees cppSed '(\d)' 'a1' --replace '<\1&>' --format-sed
cpp_agrees cppNoCopy '\d' 'a1b2' --replace '<$&>' --format-no-copy
cpp_agrees cppNosubs '(a)b' 'ab' --nosubs
rm -rf "$snippet_dir"

"$check" --help | grep -q 'EXPRESSION' || { echo "FAIL help"; failures=$((failures + 1)); }
message=$("$check" x /nonexistent/file 2>&1 >/dev/null)
[ "$(printf '%s\n' "$message" | wc -l)" = 1 ] || { echo "FAIL one-line error: $message"; failures=$((failures + 1)); }

echo "$failures failed"
# --analyse reads no text: the growth for whole-text matching and for searching,
# exit status 4 where the whole-text match grows super-linearly. The measured
# steps are checked by the core's tests; here the shape of the answer.
analysis_is() {
    local name=$1 want_status=$2 want=$3
    shift 3
    local got status
    got=$("$@" < /dev/null 2>/dev/null | /usr/bin/python3 -c 'import json, sys
d = json.load(sys.stdin)
def shape(v):
    out = {"growth": v["growth"]}
    for key in ("degree", "attack", "at"):
        if key in v: out[key] = v[key]
    if "steps" in v: out["sizes"] = len(v["steps"])
    return out
print(json.dumps({k: shape(v) for k, v in d.items() if k != "hints"}, sort_keys=True, ensure_ascii=False))')
    "$@" < /dev/null > /dev/null 2>&1
    status=$?
    if [ "$status" = "$want_status" ] && [ "$got" = "$want" ]; then echo "ok   $name"; else
        echo "FAIL $name: status $status (want $want_status), $got"; failures=$((failures + 1)); fi
}
analysis_is analyseExponential 4 '{"search": {"at": [0, 5], "attack": {"prefix": "あ", "pump": "あ", "suffix": ""}, "growth": "exponential", "sizes": 4}, "whole": {"at": [0, 5], "attack": {"prefix": "あ", "pump": "あ", "suffix": ""}, "growth": "exponential", "sizes": 4}}' \
    "$check" --analyse --json '(あ+)+い'
analysis_is analyseSearchOnly 0 '{"search": {"at": [0, 3], "attack": {"prefix": "", "pump": "0", "suffix": ""}, "degree": 2, "growth": "polynomial", "sizes": 4}, "whole": {"growth": "linear"}}' \
    "$check" --analyse --json '\d+-\d+'
analysis_is analyseLinear 0 '{"search": {"growth": "linear"}, "whole": {"growth": "linear"}}' "$check" --analyse --json 'x\d+y'
# The expression's kana ranges that leave kana out, after the growth.
expect analyseKanaRange 0 "$(hex 'whole text: linear\nsearch: linear\nkana range: «ァ-ン» leaves out «ヴヵヶー»\n')" \
    "$check" --analyse '[ァ-ン]+'
expect analyseInvalid 2 "" "$check" --analyse '(a'
expect analyseReadsNoText 3 "" "$check" --analyse 'a' /dev/null

# --cases: a suite of kept cases, one line each and a summary; 0 all pass, 1 one fails, 3 no suite.
cases_dir=$(mktemp -d)
cat > "$cases_dir/postcode.json" <<'SUITE'
{
  "tarnwick-cases": 1,
  "expression": "〒([0-9]{3})-[0-9]{4}",
  "cases": [
    {"name": "ASCII digits", "text": "〒100-0001", "expect": {"matches": true, "groups": {"1": "100"}}},
    {"name": "全角数字", "text": "〒１００-０００１", "expect": {"matches": false, "librariesAgree": true}}
  ]
}
SUITE
sed 's/\[0-9\]/\\\\d/g' "$cases_dir/postcode.json" > "$cases_dir/digits.json"
sed 's/"100"/"101"/' "$cases_dir/postcode.json" > "$cases_dir/wrong.json"
printf '{"tarnwick-cases": 1,\n "expression": 3, "cases": []}' > "$cases_dir/bad.json"
# cases_are NAME WANT_STATUS WANT_STDOUT WANT_STDERR_START COMMAND...
cases_are() {
    local name=$1 want_status=$2 want_out=$3 want_err=$4
    shift 4
    local out err status
    out=$("$@" 2> "$scratch")
    status=$?
    err=$(cat "$scratch")
    if [ "$status" = "$want_status" ] && [ "$out" = "$want_out" ] && [ "${err#"$want_err"}" != "$err" -o -z "$want_err$err" ]; then
        echo "ok   $name"
    else
        echo "FAIL $name: status $status (want $want_status), stdout «$out», stderr «$err»"; failures=$((failures + 1))
    fi
}
cases_are casesPass 0 "ok   ASCII digits — Match: 1 capture group
ok   全角数字 — No match: the expression must describe the whole text
2 cases: 2 passed, 0 failed" "" "$check" --cases "$cases_dir/postcode.json"
cases_are casesFail 1 "FAIL ASCII digits: group 1: expected «101», got «100» — got Match: 1 capture group
ok   全角数字 — No match: the expression must describe the whole text
2 cases: 1 passed, 1 failed" "" "$check" --cases "$cases_dir/wrong.json"
cases_are casesDigitsFullWidth 1 "ok   ASCII digits — Match: 1 capture group
FAIL 全角数字: expected no match, got one — got Match: 1 capture group
2 cases: 1 passed, 1 failed" "" "$check" --cases "$cases_dir/digits.json"
cases_are casesBadFile 3 "" "tarnwick-check: $cases_dir/bad.json:2:16: \"expression\" must be text" \
    "$check" --cases "$cases_dir/bad.json"
cases_are casesMissingFile 3 "" "tarnwick-check: cannot read $cases_dir/none.json" "$check" --cases "$cases_dir/none.json"
cases_are casesJunitUnwritable 3 "ok   ASCII digits — Match: 1 capture group
ok   全角数字 — No match: the expression must describe the whole text
2 cases: 2 passed, 0 failed" "tarnwick-check: cannot save" \
    "$check" --cases "$cases_dir/postcode.json" --junit "$cases_dir/none/report.xml"
cases_are casesJapanese 1 "ok   ASCII digits — 一致: キャプチャグループ 1 個
FAIL 全角数字: 一致しないはずが、一致しました — 結果: 一致: キャプチャグループ 1 個
ケース 2 件: 合格 1 件、不合格 1 件" "" env LANGUAGE=ja LC_ALL=ja_JP.UTF-8 "$check" --cases "$cases_dir/digits.json"
# --explain-expression: the tree as indented text (the user's language) or JSON (English); invalid: the tree up to the error, 2.
explained=$("$check" --explain-expression -- '(\d)-\1' 2>&1); status=$?
want='(\d)-\1  The parts below, one after the other
  (\d)  Capture group 1: what matches inside is kept as group 1
    \d  A digit: 0–9 and the full-width digits ０–９ (the Japanese locale'"'"'s digits)
      ※ libstdc++ and libc++ (in the C locale a program starts in) read \d as 0–9 only: «３» is a digit here, not there
  -  The character «-» (U+002D, a sign)
  \1  The same text again that group 1 took
    ※ Where group 1 took no part, this matches the empty text, as ECMAScript says; libstdc++ and libc++ fail the match there'
if [ "$status" = 0 ] && [ "$explained" = "$want" ]; then echo "ok   explainExpressionText"; else echo "FAIL explainExpressionText: $status $explained"; failures=$((failures + 1)); fi
tree=$(env LC_ALL=ja_JP.UTF-8 "$check" --explain-expression --json -- 'a(b' | /usr/bin/python3 -c 'import json, sys
t = json.load(sys.stdin)["tree"]
print(t["kind"], t["start"], t["end"], [(c["kind"], c["start"], c["end"], c["text"], c["sentence"]) for c in t["children"]])'); status=$?
want="expression 0 3 [('character', 0, 1, 'a', 'The character «a» (U+0061, a letter)'), ('error', 1, 2, '(', 'Error 5: unmatched parenthesis')]"
if [ "$tree" = "$want" ]; then echo "ok   explainExpressionJson"; else echo "FAIL explainExpressionJson: $tree"; failures=$((failures + 1)); fi
"$check" --explain-expression -- 'a(b' >/dev/null 2>&1; status=$?
[ "$status" = 2 ] || { echo "FAIL explainExpressionInvalidStatus: $status"; failures=$((failures + 1)); }
japanese=$(env LC_ALL=ja_JP.UTF-8 "$check" --explain-expression -- '\u30AB' 2>&1)
[ "$japanese" = '\u30AB  下の部分を順に続けたもの
  \u30AB  文字「カ」(U+30AB、カタカナ)' ] || { echo "FAIL explainExpressionJapanese: $japanese"; failures=$((failures + 1)); }
refused=$("$check" --explain-expression -- 'a' some-file 2>&1); status=$?
[ "$status" = 3 ] && [ "$refused" = "tarnwick-check: --explain-expression reads no text; give only the EXPRESSION (see --help)" ] ||
    { echo "FAIL explainExpressionWithText: $status $refused"; failures=$((failures + 1)); }

# --engines: a case that asks the libraries to agree fails where one answers otherwise (\d takes «１» here only).
sed 's/"matches": false, //; s/"全角数字"/"全角数字も数字"/' "$cases_dir/digits.json" > "$cases_dir/agree.json"
cases_are casesEnginesAgree 0 "ok   ASCII digits — Match: 1 capture group
ok   全角数字も数字 — Match: 1 capture group
2 cases: 2 passed, 0 failed" "" "$check" --cases "$cases_dir/agree.json"
cases_are casesEnginesDisagree 1 "ok   ASCII digits — Match: 1 capture group
FAIL 全角数字も数字: the libraries answer otherwise: libstdc++: no match; libc++: no match — got Match: 1 capture group
2 cases: 1 passed, 1 failed" "" "$check" --cases "$cases_dir/agree.json" --engines
# --json: one object a line; --junit: a report a CI server reads.
json_lines=$("$check" --cases "$cases_dir/wrong.json" --json --junit "$cases_dir/report.xml" | /usr/bin/python3 -c 'import json, sys
print(" ".join("%s=%s" % (d["name"], d["passed"]) for d in map(json.loads, sys.stdin)))')
[ "$json_lines" = "ASCII digits=False 全角数字=True" ] || { echo "FAIL casesJson: $json_lines"; failures=$((failures + 1)); }
junit=$(/usr/bin/python3 -c 'import sys, xml.etree.ElementTree as E
suite = E.parse(sys.argv[1]).getroot().find("testsuite")
print(suite.get("tests"), suite.get("failures"), [c.get("name") for c in suite.iter("testcase") if c.find("failure") is not None])' \
    "$cases_dir/report.xml")
[ "$junit" = "2 1 ['ASCII digits']" ] || { echo "FAIL casesJunit: $junit"; failures=$((failures + 1)); }
rm -rf "$cases_dir"

[ "$failures" = 0 ]
