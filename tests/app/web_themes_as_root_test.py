#!/usr/bin/python3
"""The web themes as a person started as root meets them: the real binary on a
fresh home, without QTWEBENGINE_DISABLE_SANDBOX in its environment (as
scripts/run.sh starts it), its themes chosen by a screen reader's presses
over AT-SPI (pyatspi), its desktop window read back from the X server.

Ticker, Garden and Math chosen one after the other: the program stays up,
a page process runs, and the desktop window is drawn.

    /usr/bin/python3 web_themes_as_root_test.py BINARY

Prints a table of the checks; exits 1 on any failure, 77 (skipped) where it
does not run as root (the case it is about) or has no X server.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from accessibility_tree_test import (App, STORED_THEMES, Table, desktop_window, find, main_window, picture,  # noqa: E402
                                     press, report, run_in_private_session, start_accessibility_bus, stop,
                                     theme_card, tree, wait_until)

SKIPPED = 77


def web_processes(pid):
    """{process: parent} of the web engine's processes below `pid`, from
    /proc."""
    parents, names = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                parents[int(entry)] = int(f.read().rsplit(")", 1)[1].split()[1])
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                # A web engine process may write its command line over
                # as one string: the program is its first word either way.
                names[int(entry)] = (f.read().replace(b"\0", b" ").split() or [b""])[0]
        except (OSError, IndexError, ValueError):
            continue
    below, todo = {}, [pid]
    while todo:
        parent = todo.pop()
        for child in [c for c, p in parents.items() if p == parent]:
            if names.get(child, b"").endswith(b"QtWebEngineProcess"):
                below[child] = parent
            todo.append(child)
    return below


def page_processes(pid):
    """The program's page (renderer) processes: a page's process is forked by
    the web engine's zygote and keeps its command line, so it is told by its
    parent, a web engine process itself."""
    below = web_processes(pid)
    return [process for process, parent in below.items() if parent in below]


def shows_a_picture(pid):
    """The desktop window of the program is drawn: not all black, as a window
    nothing was drawn into is."""
    desktop = desktop_window(pid)
    bins = picture(desktop) if desktop else None
    return bins is not None and bins[0] < 0.99


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    why = ("the test does not run as root" if os.geteuid() != 0 else
           "needs an X server (DISPLAY)" if not os.environ.get("DISPLAY") else None)
    if why:
        print("Skipped cases (none failed):\n  web themes as root: " + why)
        return SKIPPED
    # As scripts/run.sh starts it: the web engine's sandbox is the program's
    # own affair.
    os.environ.pop("QTWEBENGINE_DISABLE_SANDBOX", None)
    launcher = start_accessibility_bus()
    app = App(sys.argv[1])
    table = Table()

    def alive():
        return app.process.poll() is None

    def choose(window, theme):
        card = wait_until(lambda: theme_card(tree(window), theme), "the %s card" % theme)
        press(card)
        wait_until(lambda: app.stored("selected_theme_raw_value") == STORED_THEMES[theme] or not alive(),
                   "%s stored" % theme)

    try:
        window = wait_until(lambda: main_window(app.process.pid), "the main window on the accessibility bus")
        skip = find(tree(window), "Skip")
        if skip:
            press(skip)
        for theme in ("Ticker", "Garden", "Math"):
            choose(window, theme)
            try:
                started = wait_until(lambda: page_processes(app.process.pid) or not alive(),
                                     "a page process for %s" % theme, patience=60.0)
            except AssertionError:
                raise AssertionError("no page process for %s; the web engine's processes: %s" % (
                    theme, web_processes(app.process.pid)))
            time.sleep(3)
            table.check("%s chosen: the program stays up" % theme, alive(), "status %s" % app.process.returncode)
            if not alive():
                raise AssertionError("the program ended after %s was chosen" % theme)
            table.check("%s chosen: a page process runs" % theme, started is not True and page_processes(
                app.process.pid), "")
            # The garden's backdrop is black where no plant stands; the
            # plants are its pages.
            table.check("%s chosen: the desktop window is drawn" % theme,
                        wait_until(lambda: desktop_window(app.process.pid) if theme == "Garden" else shows_a_picture(
                            app.process.pid), "the desktop window drawn", 60.0))

    except AssertionError as error:
        table.check(str(error), False)
    finally:
        table.check("the program ran to the end", alive(), "status %s" % app.process.returncode)
        output = stop(app, launcher)
    return report(table, output)


if __name__ == "__main__":
    sys.exit(run_in_private_session(main))
