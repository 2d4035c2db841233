"""The Explanation pane through the real window: F2 opens it with the
expression's parts as a tree that follows each key in Expression; a part
chosen with the pointer is selected in Expression, and the caret moved in
Expression chooses the part it stands in; the View menu closes it again."""

import subprocess
import sys

import pyatspi

from window_driver import (check, click, descendants, expect_exit_status_1, focus_window, menu_item, named, paste,
                           wait_for, xdotool)

PROGRAM = sys.argv[1]


def pane(app):
    return next((n for n in descendants(app) if n.getRoleName() == "tree table" and n.name == "Explanation"), None)


def cells(app):
    tree = pane(app)
    if tree is None or not tree.getState().contains(pyatspi.STATE_SHOWING):
        return []
    return [n for n in descendants(tree) if n.getRoleName() == "table cell"]


def parts(app):
    """The Part column, row after row (each row's two cells: the part, what it matches)."""
    return [c.name for c in cells(app)[::2]]


def chosen(app):
    """The parts whose row is selected."""
    found = cells(app)
    return [found[i].name for i in range(0, len(found), 2)
            if found[i].getState().contains(pyatspi.STATE_SELECTED)]


def selection(box):
    text = box.queryText()
    return text.getSelection(0)[:2] if text.getNSelections() > 0 else None


process = subprocess.Popen([PROGRAM])
try:
    app, boxes = focus_window(process)
    expression = boxes["Expression"]
    paste(expression, "(\\d+)-\\1")
    check("closed at the start", [], lambda: parts(app))
    xdotool("key", "F2")
    check("F2 opens the tree of the parts", ["(\\d+)-\\1", "(\\d+)", "\\d+", "\\d", "-", "\\1"], lambda: parts(app),
          timeout=10)
    check("each part says what it matches", True,
          lambda: any(c.name.startswith("Capture group 1: what matches inside is kept as group 1") for c in cells(app)))
    check("and what the libraries read otherwise", True,
          lambda: any("libstdc++ and libc++ (in the C locale a program starts in) read \\d as 0–9 only" in c.name
                      for c in cells(app)))

    click(next(c for c in cells(app) if c.name == "(\\d+)"))
    check("the part clicked is selected in Expression", (0, 5), lambda: selection(expression))
    xdotool("key", "End")  # the last part, below the pane's fold
    check("the part chosen with a key is selected in Expression", (6, 8), lambda: selection(expression))

    expression.queryComponent().grabFocus()
    xdotool("key", "Home", "Right", "Right")
    check("the caret chooses its part", ["\\d"], lambda: chosen(app))

    paste(expression, "[^ぁ-ん]|x{2,}")
    check("the tree follows the expression", ["[^ぁ-ん]|x{2,}", "[^ぁ-ん]|x{2,}", "[^ぁ-ん]", "ぁ-ん", "x{2,}", "x"],
          lambda: parts(app))

    click(named(app, "menu", "View"))
    click(menu_item(app, "Explain the expression", role="check menu item"))
    check("the View menu closes it", [], lambda: parts(app))

    xdotool("key", "Escape")
    expect_exit_status_1(process, "Escape")
finally:
    if process.poll() is None:
        process.kill()
