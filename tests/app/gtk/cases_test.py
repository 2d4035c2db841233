"""Kept cases through the real window: a session that names a suite opens it
with the failing case first, a key in Expression that makes it pass turns
every row to ✓, a chosen case puts its text into Text and its verdict into
the status line, "Add the Text as a case" and "Save cases" write the suite
file, and Escape keeps the session for the next start. A suite file that
cannot be read is said with its place and never written over."""

import json
import os
import subprocess
import sys

from window_driver import (check, click, descendants, expect_exit_status_1, finish, focus_window, menu_item, named,
                           paste, text_of, wait_for, xdotool)

PROGRAM = sys.argv[1]
SETTINGS = os.environ["TARNWICK_CONFIG_DIR"]
SUITE = os.path.join(SETTINGS, "postcodes.json")
BROKEN = os.path.join(SETTINGS, "broken.json")
SESSION = os.path.join(SETTINGS, "session.json")


def write(path, value):
    with open(path, "w", encoding="utf-8") as file:
        file.write(value if isinstance(value, str) else json.dumps(value, ensure_ascii=False))


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def rows(app):
    """The Cases list as shown: "✗ name" per row, in order."""
    cells = [n.name for n in descendants(named(app, "table", "Cases")) if n.getRoleName() == "table cell"]
    return [f"{mark} {name}" for mark, name in zip(cells[::2], cells[1::2])]


def session(expression, text, suite):
    return {"tarnwick-session": 1, "text": text, "suite": suite,
            "window": {"tarnwick-cases": 1, "expression": expression, "mode": "match", "cases": []}}


os.makedirs(SETTINGS, exist_ok=True)
write(SUITE, {"tarnwick-cases": 1, "expression": "〒[0-9]{3}-[0-9]{4}", "cases": [
    {"name": "ASCII digits", "text": "〒100-0001", "expect": {"matches": True}},
    {"name": "full-width digits", "text": "〒１００-０００１", "expect": {"matches": True}},
    {"name": "too short", "text": "〒100-001", "expect": {"matches": False}}]})
write(SESSION, session("〒[0-9]{3}-[0-9]{4}", "〒100-0001", SUITE))

process = subprocess.Popen([PROGRAM])
try:
    app, boxes = focus_window(process)
    expression, text, status = boxes["Expression"], boxes["Text"], boxes["Status"]
    check("the session's expression", "〒[0-9]{3}-[0-9]{4}", lambda: text_of(expression))
    check("the failing case first", ["✗ full-width digits", "✓ ASCII digits", "✓ too short"], lambda: rows(app))
    check("the heading counts them", "Cases: postcodes.json   ✓ 2  ✗ 1",
          lambda: named(app, "label", "Cases: postcodes.json   ✓ 2  ✗ 1").name)

    paste(expression, "〒\\d{3}-\\d{4}")
    check("a key that makes it pass", ["✓ ASCII digits", "✓ full-width digits", "✓ too short"], lambda: rows(app))

    # Choosing a case: its text into Text, its verdict into the status line.
    cells = [n for n in descendants(named(app, "table", "Cases")) if n.getRoleName() == "table cell"]
    click(next(c for c in cells if c.name == "too short"))
    check("the chosen case's text", "〒100-001", lambda: text_of(text))
    check("its verdict", "«too short»: as expected — No match: the expression must describe the whole text",
          lambda: text_of(status))
    paste(expression, "〒\\d+-\\d+")
    check("the verdict follows the expression", "«too short»: expected no match, got one — got Match, no capture groups",
          lambda: text_of(status))

    # The Text as a new case, expecting what the Result shows; then saved to the suite's file.
    paste(text, "〒１２３-４５６７")
    click(named(app, "menu", "Cases"))
    click(menu_item(app, "Add the Text as a case"))
    check("the case added", "✓ Case 4", lambda: (rows(app) or [""])[-1])
    click(named(app, "menu", "Cases"))
    click(menu_item(app, "Save cases"))
    check("saved", f"Saved the cases to {SUITE}", lambda: text_of(status))
    saved = json.loads(read(SUITE))
    check("the file's expression", "〒\\d+-\\d+", lambda: saved["expression"])
    check("the file's new case", {"name": "Case 4", "text": "〒１２３-４５６７",
                                   "expect": {"matches": True, "groups": {"0": "〒１２３-４５６７"}}},
          lambda: saved["cases"][3])

    xdotool("key", "Escape")
    expect_exit_status_1(process, "Escape")
finally:
    if process.poll() is None:
        process.kill()

kept = json.loads(read(SESSION))
check("Escape keeps the session", ("〒\\d+-\\d+", "〒１２３-４５６７", SUITE),
      lambda: (kept["window"]["expression"], kept["text"], kept["suite"]))

# The next start is the window as it was closed.
process = subprocess.Popen([PROGRAM])
try:
    app, boxes = focus_window(process)
    check("the expression again", "〒\\d+-\\d+", lambda: text_of(boxes["Expression"]))
    check("the text again", "〒１２３-４５６７", lambda: text_of(boxes["Text"]))
    check("the cases again", ["✗ too short", "✓ ASCII digits", "✓ full-width digits", "✓ Case 4"], lambda: rows(app))
    xdotool("key", "Escape")
    expect_exit_status_1(process, "Escape")
finally:
    if process.poll() is None:
        process.kill()

# A suite file that cannot be read: its place and reason, and it stays as it was, whatever is added and kept.
write(BROKEN, '{"tarnwick-cases": 1,\n "expression": 3, "cases": []}')
write(SESSION, session("x", "x", BROKEN))
process = subprocess.Popen([PROGRAM])
try:
    app, boxes = focus_window(process)
    check("the fault's place", f'{BROKEN}:2:16: "expression" must be text', lambda: text_of(boxes["Status"]))
    click(named(app, "menu", "Cases"))
    click(menu_item(app, "Add the Text as a case"))
    check("a new suite of its own", ["✓ Case 1"], lambda: rows(app))
    xdotool("key", "Escape")
    expect_exit_status_1(process, "Escape")
finally:
    if process.poll() is None:
        process.kill()
check("the broken file is left alone", '{"tarnwick-cases": 1,\n "expression": 3, "cases": []}', lambda: read(BROKEN))
kept = json.loads(read(SESSION))
check("the unsaved case goes with the session", ("", "Case 1"),
      lambda: (kept.get("suite", ""), kept["unsaved"]["cases"][0]["name"]))

finish("cases test")
