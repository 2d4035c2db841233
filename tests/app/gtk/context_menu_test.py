"""The boxes' context menus through the real window: right clicks with xdotool,
items chosen with pointer clicks, the clipboard read and written with xclip."""

import subprocess
import sys
import time

from window_driver import (alerts, check, choose, click, clipboard, descendants, finish, focus_window, paste,
                           sentence_of, set_clipboard, text_of, wait_for, xdotool)

PROGRAM = sys.argv[1]


process = subprocess.Popen([PROGRAM])
try:
    app, boxes = focus_window(process)
    expression, text, result, status = (boxes[name] for name in ("Expression", "Text", "Result", "Status"))

    paste(text, "03-1234")
    paste(expression, '(\\d+)"東')
    check("Expression typed", '(\\d+)"東', lambda: text_of(expression))

    # Copy as C++: backslashes and quotes escaped, Japanese as universal character names.
    choose(app, expression, "Copy as C++")
    check("Copy as C++", 'L"(\\\\d+)\\"\\u6771"', clipboard)

    # Paste C++ literal: adjacent literals, a raw one, decoded into Expression as one undo step.
    set_clipboard('L"(\\\\d+)-" LR"((\\d+))"')
    choose(app, expression, "Paste C++ literal")
    check("Paste C++ literal", "(\\d+)-(\\d+)", lambda: text_of(expression))
    check("the pasted expression is evaluated", "group[0] [03-1234]\ngroup[1] [03]\ngroup[2] [1234]\n",
          lambda: text_of(result))
    expression.queryComponent().grabFocus()
    xdotool("key", "ctrl+z")
    check("one Ctrl+Z undoes the paste", '(\\d+)"東', lambda: text_of(expression))
    xdotool("key", "ctrl+shift+z")
    check("Ctrl+Shift+Z redoes it", "(\\d+)-(\\d+)", lambda: text_of(expression))

    # A refused text leaves Expression as it is, and the status line says why.
    set_clipboard('L"(\\\\d+')
    choose(app, expression, "Paste C++ literal")
    check("a refused literal is named", 'not a string literal: unterminated " at character 2', lambda: text_of(status))
    check("a refused literal leaves Expression", "(\\d+)-(\\d+)", lambda: text_of(expression))
    # The expression's growth warning (quadratic when searched) may come after
    # the refusal; the window's message stays until the boxes change.
    time.sleep(1.5)
    check("... and its reason stays", 'not a string literal: unterminated " at character 2', lambda: text_of(status))

    # What the compilers' own libraries answer: a clause where one differs, none where all agree;
    # each library's answer in full in a view of the Result's menu.
    paste(text, "ab")
    paste(expression, "(?:(a)|b)*")
    check("a library that differs is named", "Match: 1 capture group — libc++: group 1 = none (here «a»)",
          lambda: sentence_of(status))
    choose(app, result, "Show each library's answer")
    view = wait_for("the libraries' view", lambda: next((n for n in alerts(app) if n.name == "Each library's answer"), None))
    answers = next(n for n in descendants(view) if n.getRoleName() == "text")
    check("each library's answer in full", ["libstdc++: match — as here", "  group[0] «ab» characters 1–2", "  group[1] «a» character 1",
                                            "libc++: match", "  group[0] «ab» characters 1–2", "  group[1] none"],
          lambda: text_of(answers).split("\n"))
    click(next(n for n in descendants(view) if n.getRoleName() == "push button" and n.name == "Close"))
    check("the view closes", [], lambda: [n for n in alerts(app) if n.name == "Each library's answer"])
    paste(expression, "a(b)")
    check("libraries that agree add nothing", "Match: 1 capture group", lambda: sentence_of(status))
finally:
    if process.poll() is None:
        process.kill()

finish("context menu test")
