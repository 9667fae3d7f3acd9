#!/usr/bin/python3
"""The web themes as a person started as root meets them: the real binary on a
fresh home, without QTWEBENGINE_DISABLE_SANDBOX in its environment (as
scripts/run.sh starts it), its themes chosen by a screen reader's presses
over AT-SPI (pyatspi), its desktop window read back from the X server.

  1. Ticker, Math and Garden chosen one after the other: the program stays
     up, a page process runs, and the desktop window is drawn;
  2. with Garden chosen, its plants on the desktop and its panel's
     catalogue in view (previews in sight drawing, the others hidden), and
     every page process of the program killed (kill -9): the program, its
     desktop window and its main window stay, the log says the page's
     process ended, and the previews in sight say in their place that their
     page cannot be shown;
  3. Ticker, then Garden chosen again: pages start in new processes and no
     preview in sight says its page is lost.

    /usr/bin/python3 web_themes_as_root_test.py BINARY

Prints a table of the checks; exits 1 on any failure, 77 (skipped) where it
does not run as root (the case it is about) or has no X server.
"""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from accessibility_tree_test import (App, STORED_THEMES, Table, desktop_window, find, main_window, picture,  # noqa: E402
                                     press, report, run_in_private_session, start_accessibility_bus, stop,
                                     theme_card, tree, wait_until)

SKIPPED = 77
LOST_PAGE = "This page cannot be shown: its web process ended."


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

    def shows(window, theme):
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

    def catalogue_in_view(window):
        """Scrolls the garden panel's plant catalogue into view, as a
        reader's move to its first card does: some previews draw (those in
        sight), the others are hidden."""
        card = wait_until(lambda: find(tree(window), "Choose Corgi", showing=False), "the Corgi card")
        card.accessible.queryComponent().grabFocus()
        wait_until(lambda: find(tree(window), "Choose Corgi"), "the Corgi card in view")

    try:
        window = wait_until(lambda: main_window(app.process.pid), "the main window on the accessibility bus")
        skip = find(tree(window), "Skip")
        if skip:
            press(skip)
        for theme in ("Ticker", "Math", "Garden"):
            shows(window, theme)

        # The garden's pages, the desktop's plants and the panel's previews,
        # share their page processes.
        catalogue_in_view(window)
        killed = page_processes(app.process.pid)
        for page in killed:
            os.kill(page, signal.SIGKILL)
        table.check("Garden's page processes killed", killed, "%d" % len(killed))
        said = wait_until(lambda: "a web page's process ended" in app.output() or not alive(), "the page's end said",
                          30.0)
        table.check("after the kill: the log says the page's process ended",
                    "a web page's process ended" in app.output())
        table.check("after the kill: the garden's previews say their page cannot be shown",
                    wait_until(lambda: find(tree(window), LOST_PAGE) or not alive(), "a preview's notice", 30.0)
                    and alive())
        # The web engine lets a lost page's parts go on a later turn of the
        # event loop: the program ended then, within a second or two.
        time.sleep(2)
        table.check("after the kill: the program stays up", alive() and said, "status %s" % app.process.returncode)
        if not alive():
            raise AssertionError("the program ended when its page processes were killed")
        table.check("after the kill: the main window and the desktop window stay",
                    main_window(app.process.pid) is not None and desktop_window(app.process.pid) is not None)

        for theme in ("Ticker", "Garden"):
            shows(window, theme)
        catalogue_in_view(window)
        table.check("Garden chosen again: pages start in new processes",
                    set(page_processes(app.process.pid)) - set(killed))
        table.check("Garden chosen again: no preview says its page cannot be shown",
                    not find(tree(window), LOST_PAGE))

    except AssertionError as error:
        table.check(str(error), False)
    finally:
        table.check("the program ran to the end", alive(), "status %s" % app.process.returncode)
        output = stop(app, launcher)
    return report(table, output)


if __name__ == "__main__":
    sys.exit(run_in_private_session(main))
