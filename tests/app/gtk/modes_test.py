"""The window's three modes through the real window: Alt+1, Alt+2 and Alt+3
and pointer clicks on the mode switch, the Format box in Replace only, each
mode's Result and status line, and every match's groups marked in Text."""

import re
import subprocess
import sys

import pyatspi

from window_driver import (check, choose, click, clipboard, expect_exit_status_1, finish, focus_window, menu_item, named,
                           paste, sentence_of, text_of, wait_for, xdotool)

PROGRAM = sys.argv[1]


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def sentence(status):
    """The status line without its time, which varies from run to run."""
    return re.sub(r" · [0-9.,]+ ms( · [0-9,]+ steps?)?( — ⚠ .*)?$", "", text_of(status))


def coloured(node):
    """The character ranges of a box that have a background colour."""
    text = node.queryText()
    found, offset = [], 0
    while offset < text.characterCount:
        attributes, start, end = text.getAttributeRun(offset, False)
        if any(a.startswith("bg-color:") for a in attributes):
            found.append((start, end))
        offset = max(end, offset + 1)
    return found


process = subprocess.Popen([PROGRAM])
try:
    app, boxes = focus_window(process)
    expression, text, result, status = (boxes[name] for name in ("Expression", "Text", "Result", "Status"))
    format_box = named(app, "text", "Format")
    check("the Format box is hidden in Match", False, lambda: showing(format_box))
    # Each mode says what it does, and the Format box which tokens it takes.
    check("Search's button says what it does", True,
          lambda: "every match from left to right" in named(app, "radio button", "Search").description)
    check("the Format box lists its tokens", True, lambda: "$1 to $99 a group" in format_box.description)

    paste(text, "tel 03-1234\n東京 045-555")
    paste(expression, "(\\d+)-(\\d+)")
    check("Match: the whole text", "No match: stops at character 1 — expects a digit; found «t»; matches «03-1234» at characters 5–11 — Search (Alt+2) lists every match", lambda: sentence(status))

    xdotool("key", "alt+2")
    check("Alt+2: every match", "match[1] characters 5-11\ngroup[0] [03-1234]\ngroup[1] [03]\ngroup[2] [1234]\n"
          "match[2] characters 16-22\ngroup[0] [045-555]\ngroup[1] [045]\ngroup[2] [555]\n", lambda: text_of(result))
    # A search keeps the Text's lines, and says so.
    check("Search's status", "2 matches · 2 capture groups · lines kept", lambda: sentence(status))
    # Each match's groups in Text: the innermost group's colour over each character (the line break counts one).
    check("every match marked in Text", [(4, 6), (6, 7), (7, 11), (15, 18), (18, 19), (19, 22)],
          lambda: coloured(text))

    # The program for the mode: a std::wsregex_iterator loop over the text, its line break CR LF.
    choose(app, expression, "Copy as C++ program")
    check("Copy as C++ program in Search", True,
          lambda: all(part in clipboard() for part in
                      ('L"(\\\\d+)-(\\\\d+)"', "std::wsregex_iterator", 'L"tel 03-1234\\r\\n\\u6771\\u4EAC 045-555"')))

    click(named(app, "radio button", "Replace"))
    wait_for("the Format box", lambda: showing(format_box))
    paste(format_box, "[$2/$1]")
    check("Replace: the replaced text", "tel [1234/03]\n東京 [555/045]", lambda: text_of(result))
    check("Replace's status", "2 replacements · lines kept", lambda: sentence(status))
    choose(app, expression, "Copy as C++ program")
    check("Copy as C++ program in Replace", True,
          lambda: "std::regex_replace(text, pattern, std::wstring(L\"[$2/$1]\"))" in clipboard())

    # Typing goes on in the mode chosen: a key in Expression evaluates it again there.
    expression.queryComponent().grabFocus()
    xdotool("key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace")
    check("Replace follows the expression", "tel [/03]-[/1234]\n東京 [/045]-[/555]", lambda: text_of(result))

    xdotool("key", "alt+1")
    check("Alt+1: back to Match, the Format box hidden", False, lambda: showing(format_box))
    check("Match's Result", "", lambda: text_of(result))
    # The expression is (\d+) now.
    check("Match's status", "No match: stops at character 1 — expects a digit; found «t»; matches «03» at characters "
          "5–6 — Search (Alt+2) lists every match", lambda: sentence(status))

    # The options a program passes, from the Options button's menu: icase folds the full-width letters.
    paste(text, "ＡＢＣ")
    paste(expression, "ａｂｃ")
    check("no match without icase", "", lambda: text_of(result))
    click(named(app, "toggle button", "Options"))
    click(menu_item(app, "icase", "check menu item"))
    check("icase: the full-width letters fold", "group[0] [ＡＢＣ]\n", lambda: text_of(result))
    # Both libraries' classic locale folds ASCII only: they say so beside it.
    because = " (its classic locale may fold ASCII letters only)"
    check("the status line names icase",
          "Match, no capture groups · icase — libstdc++: no match" + because + "; libc++: no match" + because,
          lambda: sentence_of(status))
    xdotool("key", "Escape")
    expect_exit_status_1(process, "Escape")
finally:
    if process.poll() is None:
        process.kill()

finish("modes test")
