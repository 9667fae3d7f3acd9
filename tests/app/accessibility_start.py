"""What a script that reads the window over AT-SPI does before it reads: the
main window found on the accessibility bus, the guide skipped, the
wallpaper stopped, and a theme chosen through its card until the card reads
as checked. Shared by the values script and bench/ui/panel_main_thread.py.

    window = ready_window(app)
    choose_theme(window, "Garden")
"""

import time

from accessibility_tree_test import (BUTTON_ROLES, PATIENCE, THEMES, Table, find, main_window, open_session, press,
                                     report, stop, theme_card, tree, wait_until)

# A card's press whose reply is lost on a slow run is pressed again after
# this many seconds: choosing a theme twice is choosing it once.
PRESS_AGAIN_AFTER = 20.0


def reader_script(usage, body):
    """A reader script's whole run inside its private session: the
    accessibility bus up, the binary named on the command line started on a
    fresh home, `body(app, table)` run (an AssertionError it raises is one
    failed row), the application stopped and the table printed. Gives the
    exit status (2 with a wrong command line, printing `usage`)."""
    session = open_session(usage)
    if isinstance(session, int):
        return session
    launcher, app = session
    table = Table()
    try:
        body(app, table)
    except AssertionError as error:
        table.check(str(error), False)
    finally:
        output = stop(app, launcher)
    return report(table, output)


def ready_window(app):
    """The main window of `app` once its view and guide are on the bus, with
    the guide skipped and the wallpaper stopped (which leaves the machine to
    the window)."""
    window = wait_until(lambda: main_window(app.process.pid), "the main window on the accessibility bus")
    nodes = wait_until(lambda: (lambda t: t if find(t, "Skip", BUTTON_ROLES) and theme_card(t, THEMES[-1])
                                else None)(tree(window)), "the view and its guide on the bus")
    press(find(nodes, "Skip", BUTTON_ROLES))
    wait_until(lambda: not find(tree(window), "Getting Started", {"dialog"}), "the guide to close")
    press(find(tree(window), "Stop wallpaper", BUTTON_ROLES))
    wait_until(lambda: find(tree(window), "Start wallpaper", BUTTON_ROLES), "the wallpaper to stop")
    return window


def choose_theme(window, theme, pressed_at=0.0, patience=PATIENCE):
    """Waits for `theme`'s card to read as checked, pressing it meanwhile
    (first at once, unless it was pressed at `pressed_at`, a
    time.monotonic())."""
    import pyatspi
    last = [pressed_at]

    def current(t):
        card = theme_card(t, theme)
        if card and card.has_state(pyatspi.STATE_CHECKED):
            return True
        if card and time.monotonic() - last[0] > PRESS_AGAIN_AFTER:
            press(card)
            last[0] = time.monotonic()
        return False
    wait_until(lambda: current(tree(window)), "the %s card checked" % theme, patience=patience)
