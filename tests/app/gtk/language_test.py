"""The window in the user's language: the status line and the context menu in
Japanese under a Japanese locale, in English under any other (the locale is
window_test.sh's, from TARNWICK_TEST_LOCALE)."""

import os
import subprocess
import sys

from window_driver import (check, choose, clipboard, expect_exit_status_1, finish, focus_window, paste, text_of,
                           xdotool)

PROGRAM = sys.argv[1]
JAPANESE = os.environ["LC_ALL"].startswith("ja_JP")
SAID = {
    "invalid": ("無効な正規表現 (5)、2 文字目: かっこが対応していません" if JAPANESE
                else "Invalid expression (5) at character 2: unmatched parenthesis"),
    "copy": "C++ としてコピー" if JAPANESE else "Copy as C++",
}

process = subprocess.Popen([PROGRAM])
try:
    app, boxes = focus_window(process)
    expression, status = boxes["Expression"], boxes["Status"]
    paste(expression, "東(")
    check(f"the status of an invalid expression under {os.environ['LC_ALL']}", SAID["invalid"],
          lambda: text_of(status))
    choose(app, expression, SAID["copy"])
    check("its context menu's item copies", 'L"\\u6771("', clipboard)
    expression.queryComponent().grabFocus()
    xdotool("key", "Escape")
    expect_exit_status_1(process, "Escape")
finally:
    if process.poll() is None:
        process.kill()

finish("language test")
