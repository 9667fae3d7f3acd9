#!/usr/bin/python3
"""Theme choices while a screen reader listens: the application answers each
press at once and keeps running.

A sibling of accessibility_tree_test.py, on the same footing (and its
helpers): a private D-Bus session with a private home, the accessibility
bus, the real binary on a fresh home, read from outside the process through
AT-SPI (pyatspi). Each round does what a screen reader's user did when the
application once died under it:
  1. every theme card pressed through its "Press" action, GAP seconds apart;
     each press's reply timed (libatspi gives up on a reply after 0.8 s, and
     a reader is held until it comes);
  2. the whole tree read on Contour, then on Garden;
  3. six theme choices, each from a fresh choice of its first theme,
     2 * GAP seconds apart, with a listener on every "object" event that
     asks each event's object its role, as a reader does;
  4. the theme chosen by a click on a card and by Space on a focused card
     while that listener runs.
After every step the application must still be running, and its output must
hold no sanitizer report.

    /usr/bin/python3 accessibility_theme_switch_test.py BINARY [ROUNDS [GAP]]

Prints a table of the checks; exits 1 on any failure.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from accessibility_sheets_test import Keyboard  # noqa: E402
from accessibility_tree_test import (ACTION_REPLIES, App, EventCount, STORED_THEMES, Table, extents, find,  # noqa: E402
                                     main_window, press, report, run_in_private_session, start_accessibility_bus,
                                     stop, theme_card, tree, wait_until)

# The order the cards were pressed in when the application died.
PRESS_ORDER = ["Ticker", "Weather", "Math", "DNA", "Garden", "Space", "Liquid Glass", "Tide", "Neon Wireframe",
               "Contour", "Smoke", "Magnetic Field", "Glyph Swarm", "ASCII Field", "Pulse Rings", "Net",
               "Custom Video"]
PAIRS = [("Neon Wireframe", "Contour"), ("Weather", "Garden"), ("Ticker", "ASCII Field"),
         ("Contour", "Neon Wireframe"), ("Garden", "Weather"), ("Math", "DNA")]
# libatspi's own limit on a method call's reply (atspi_set_timeout's
# default): a press not answered by then is an error to the reader.
REPLY_LIMIT = 0.8
# What a sanitized application prints when it stops at a fault.
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer")


def sanitizer_report(output):
    start = min((output.find(mark) for mark in SANITIZER_MARKS if mark in output), default=-1)
    return output[start:start + 4000] if start >= 0 else ""


class Cards:
    """The seventeen cards, found once in the strip (they stay while themes
    change), found again if one is gone."""

    def __init__(self, window):
        self.window = window
        self.cards = {}

    def get(self, theme):
        card = self.cards.get(theme)
        try:
            if card is not None and card.accessible.name:
                return card
        except Exception:  # gone
            pass
        def read():
            # A tree read while objects come and go may miss a branch, and
            # a busy application may not answer in time: read it again.
            try:
                nodes = tree(self.window)
                for name in STORED_THEMES:
                    self.cards[name] = theme_card(nodes, name)
            except Exception:
                return None
            return self.cards[theme]
        return wait_until(read, "the %s card" % theme)


def answers_promptly(card):
    """A simple question answered quickly: the application is idle."""
    started = time.monotonic()
    try:
        card.accessible.queryAction().nActions
    except Exception:
        return False
    return time.monotonic() - started < 0.2


def main():
    if len(sys.argv) not in (2, 3, 4):
        print(__doc__)
        return 2
    if not os.environ.get("DISPLAY"):
        print("needs an X server (DISPLAY)")
        return 1
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    gap = float(sys.argv[3]) if len(sys.argv) > 3 else 3.0
    launcher = start_accessibility_bus()
    import pyatspi  # after the bus is up: it connects as it loads

    app = App(sys.argv[1])
    table = Table()
    timed = []  # (round, theme, seconds, replied) of every card press, the listener's time left out
    deaths = []

    def alive(what):
        if app.process.poll() is None:
            return True
        deaths.append(what)
        raise AssertionError("the application died (status %s) %s" % (app.process.returncode, what))

    try:
        window = wait_until(lambda: main_window(app.process.pid), "the main window on the accessibility bus")
        wait_until(lambda: theme_card(tree(window), "Net"), "the theme cards on the bus")
        # The guide is closed, so that nothing covers the cards.
        skip = find(tree(window), "Skip")
        if skip:
            press(skip)
        cards = Cards(window)
        keyboard = Keyboard(app.process.pid)
        events = EventCount()

        def choose(theme, round_number):
            """Presses the card over the bus, timing the reply, once the
            application is idle; waits until the choice is stored."""
            card = cards.get(theme)
            try:
                wait_until(lambda: answers_promptly(card), "the application to be idle", patience=30.0)
            except AssertionError:
                pass  # timed anyway; the row says how late
            for attempt in range(3):
                started = len(ACTION_REPLIES)
                try:
                    events.press(card)
                    break
                except Exception:
                    # A card read while the application was busy may come
                    # back without its actions, or its actions' names may
                    # not come in time: read it again.
                    alive("pressing %s" % theme)
                    if attempt == 2:
                        raise
                    cards.cards.clear()
                    card = cards.get(theme)
            _, seconds, replied = ACTION_REPLIES[started]
            timed.append((round_number, theme, seconds, replied))
            alive("after pressing %s" % theme)
            wait_until(lambda: app.stored("selected_theme_raw_value") == STORED_THEMES[theme] or not alive(
                "while %s was chosen" % theme), "%s stored" % theme)

        for round_number in range(1, rounds + 1):
            # 1. Every card, one after the other.
            for theme in PRESS_ORDER:
                choose(theme, round_number)
                time.sleep(gap)
            # 2. The whole tree on Contour, then on Garden.
            for theme, section in (("Contour", "Contour Parameters"), ("Garden", "Garden Board")):
                choose(theme, round_number)
                wait_until(lambda: find(tree(window), section, showing=False), "the %s section" % theme)
                alive("reading the tree on %s" % theme)
            # 3. Six choices with a listener on every object event.
            events.start()
            for first, second in PAIRS:
                choose(first, round_number)
                events.settle(quiet=0.5)
                choose(second, round_number)
                events.settle(quiet=0.5)
                alive("after choosing %s then %s" % (first, second))
            # 4. A click on a card in view, and Space on a focused card.
            strip = extents(find(tree(window), "Cards", showing=False))
            for theme in ("Weather", "Ticker", "Garden", "Custom Video"):
                box = extents(cards.get(theme))
                if strip and box and box[0] >= strip[0] and box[0] + box[2] <= strip[0] + strip[2]:
                    subprocess.run(["xdotool", "mousemove", str(box[0] + box[2] // 2), str(box[1] + box[3] // 2),
                                    "click", "1"], check=True, timeout=30)
                    wait_until(lambda: app.stored("selected_theme_raw_value") == STORED_THEMES[theme] or not alive(
                        "clicking %s" % theme), "%s stored after a click" % theme)
                    events.settle(quiet=0.5)
            for theme in ("Contour", "Math"):
                keyboard.focus()
                card = cards.get(theme)
                card.accessible.queryComponent().grabFocus()
                wait_until(lambda: card.accessible.getState().contains(pyatspi.STATE_FOCUSED),
                           "the %s card focused" % theme, patience=20.0)
                keyboard.type("space")
                wait_until(lambda: app.stored("selected_theme_raw_value") == STORED_THEMES[theme] or not alive(
                    "pressing Space on %s" % theme), "%s stored after Space" % theme)
                events.settle(quiet=0.5)
            events.stop()
            alive("at the end of round %d" % round_number)
            print("round %d of %d done, %s" % (round_number, rounds, events.described()), flush=True)

    except AssertionError as error:
        table.check(str(error), False)
    finally:
        dead = app.process.poll()
        output = app.output()
        table.check("the application ran to the end", dead is None and not deaths,
                    "; ".join(deaths) or "%d rounds" % rounds)
        # The bridge says so when it is handed a value event for a control
        # that has no value to read: the rows of a section that is leaving.
        leaving = [line for line in output.splitlines() if "ValueChanged event and no ValueInterface" in line]
        table.check("no value event for a control that is leaving", not leaving,
                    "%d, the first: %s" % (len(leaving), leaving[0][-160:]) if leaving else "")
        found = sanitizer_report(output)
        table.check("no sanitizer report", not found, found.splitlines()[0] if found else "")
        late = [t for t in timed if not t[3] or t[2] >= REPLY_LIMIT]
        slowest = max(timed, key=lambda t: t[2], default=None)
        table.check("every card press answered within %g s" % REPLY_LIMIT, not late,
                    "; ".join("round %d %s %s" % (r, t, "%.2f s" % s if ok else "no reply after %.2f s" % s)
                              for r, t, s, ok in late[:6])
                    or ("%d presses, the slowest %s in %.3f s" % (len(timed), slowest[1], slowest[2]) if slowest
                        else "no press"))
        output = stop(app, launcher)
        if found:
            print("--- the sanitizer's report ---\n" + found)
    return report(table, output)


if __name__ == "__main__":
    sys.exit(run_in_private_session(main))
