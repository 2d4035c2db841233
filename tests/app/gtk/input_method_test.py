"""The undo keys with a real input method (IBus with mozc, started by
input_method_test.sh): with a conversion on screen they belong to the input
method, and what it cancels is never shown again nor committed later."""

import subprocess
import sys
import time

import pyatspi

from window_driver import (check, expect_exit_status_1, finish, focus_window, focused, paste, screen_pixels, text_of,
                           wait_for, xdotool)

PROGRAM = sys.argv[1]


def picture(node):
    x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return screen_pixels(x, y, width, height)


def settled_picture(node):
    """The box's picture once two in a row agree (the input method draws late)."""
    last = None
    for _ in range(40):
        time.sleep(0.15)
        now = picture(node)
        if now == last:
            return now
        last = now
    return last


def focus(node):
    node.queryComponent().grabFocus()
    wait_for("the focus", lambda: focused(node))


def compose(romaji):
    """Types romaji for mozc to turn into a conversion, and waits for it on screen."""
    for key in romaji:
        xdotool("key", "--delay", "25", key)
    time.sleep(0.5)


process = subprocess.Popen([PROGRAM])
try:
    app, boxes = focus_window(process)
    expression, text = boxes["Expression"], boxes["Text"]
    paste(text, "東京")
    focus(expression)
    plain = settled_picture(text)

    for keys in ("ctrl+z", "ctrl+y", "ctrl+shift+z"):
        focus(text)
        xdotool("key", "ctrl+End")
        compose("oosaka")
        check(f"mozc composes in Text before {keys}", True, lambda: picture(text) != plain)
        xdotool("key", keys)
        if keys != "ctrl+z":
            time.sleep(0.5)
            check(f"{keys} with a conversion leaves it on screen", True, lambda: picture(text) != plain)
            check(f"{keys} with a conversion leaves the text", "東京", lambda: text_of(text))
            xdotool("key", "Escape")
            time.sleep(0.5)
            check(f"Escape after {keys} cancels the conversion, not the program", None, process.poll)
        focus(expression)
        check(f"after {keys} and a focus change nothing cancelled is committed", "東京", lambda: text_of(text))
        check(f"after {keys} and a focus change nothing cancelled is on screen", True,
              lambda: settled_picture(text) == plain)

    # A converted word: Ctrl+Z takes it back to its kana, the next one cancels those.
    focus(text)
    compose("kyouto")
    xdotool("key", "space")
    time.sleep(0.5)
    converted = picture(text)
    xdotool("key", "ctrl+z")
    time.sleep(0.5)
    check("Ctrl+Z after Space gives the kana back, still a conversion", True,
          lambda: picture(text) not in (converted, plain))
    xdotool("key", "ctrl+z")
    focus(expression)
    check("... a second Ctrl+Z cancels them: nothing committed", "東京", lambda: text_of(text))
    check("... nothing on screen", True, lambda: settled_picture(text) == plain)

    # After the conversion was cancelled by Ctrl+Z, the next Ctrl+Z is the window's undo again.
    focus(text)
    compose("oosaka")
    xdotool("key", "ctrl+z")
    time.sleep(0.5)
    xdotool("key", "ctrl+z")
    check("the second Ctrl+Z undoes the paste", "", lambda: text_of(text))
    xdotool("key", "ctrl+shift+z")
    check("Ctrl+Shift+Z redoes it", "東京", lambda: text_of(text))

    # A converted word committed with Enter is the window's to undo.
    xdotool("key", "ctrl+End")
    compose("toukyou")
    xdotool("key", "space")
    time.sleep(0.5)
    xdotool("key", "Return")
    check("Space and Enter commit 東京", "東京東京", lambda: text_of(text))
    xdotool("key", "ctrl+z")
    check("Ctrl+Z removes the committed word", "東京", lambda: text_of(text))

    # In Expression too; and Escape ends the program once nothing is composed.
    focus(expression)
    compose("kyou")
    xdotool("key", "ctrl+z")
    focus(text)
    check("nothing cancelled in Expression is committed there", "", lambda: text_of(expression))
    focus(expression)
    xdotool("key", "Escape")
    expect_exit_status_1(process, "Escape with nothing composed")
finally:
    if process.poll() is None:
        process.kill()

finish("input method test")
