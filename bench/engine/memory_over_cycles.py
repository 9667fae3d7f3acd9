#!/usr/bin/python3
"""Whether the application's memory levels off over an hour of use.

One application on a fresh home (the accessibility tests' private session and
App), its getting-started guide ended, then cycle after cycle for DURATION
seconds, as a person comes back to it now and then:
  - a second start of the binary, which asks the running one to show its
    main window and ends (every cycle but the first),
  - two theme cards pressed, CARD_STAY seconds on each, the cards taken in
    the carousel's order round and round (every theme is shown once each
    nine cycles),
  - the main window closed as a window manager's close button does, and
    CLOSED seconds with the window closed, after which the application's
    own process is read: RSS, its anonymous part, threads, open files and
    child processes.

Printed: a line a cycle, then a row for each ten minutes (PERIOD): the median
RSS of the cycles that ended in it, the least and the most, and the last
cycle's anonymous memory, threads, files and children, and the machine's
load average (one minute) over the period. Memory that levels off
gives rows that stay flat once every theme has been shown a few times.

    bench/engine/memory_over_cycles.sh     (builds, then runs this under Xvfb)
    DURATION=3600 PERIOD=600 CARD_STAY=8 CLOSED=15 CYCLE=both|opens|themes

A measurement, never a test: nothing here passes or fails.
"""

import os
import statistics
import subprocess
import sys
import time

from gi.repository import GLib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "app"))

from accessibility_tree_test import (App, BUTTON_ROLES, THEMES, find, main_window, press,  # noqa: E402
                                     run_in_private_session, shown_windows, start_accessibility_bus, tree,
                                     wait_until)
from memory_after_tour import Card, ask_to_close, by_mapping, cards, descendants, rollup, threads  # noqa: E402

DURATION = float(os.environ.get("DURATION", "3600"))
PERIOD = float(os.environ.get("PERIOD", "600"))
CARD_STAY = float(os.environ.get("CARD_STAY", "8"))
CLOSED = float(os.environ.get("CLOSED", "15"))
# What a cycle does: "both" (above), "opens" (the window opened, left
# CARD_STAY seconds and closed: no theme changes) or "themes" (the window
# left open, four cards pressed a cycle, read with the window open): which of
# the two the growth follows.
CYCLE = os.environ.get("CYCLE", "both")


def open_files(pid):
    try:
        return len(os.listdir("/proc/%d/fd" % pid))
    except OSError:
        return 0


def start_again(app, binary):
    """A second start with the first one's home: it hands over to the running
    application, which shows its main window, and ends."""
    env = dict(os.environ, HOME=app.home, XDG_CONFIG_HOME=os.path.join(app.home, "config"),
               XDG_DATA_HOME=os.path.join(app.home, "data"), XDG_RUNTIME_DIR=os.path.join(app.home, "runtime"),
               QT_QPA_PLATFORM="xcb")
    for forced in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY"):
        env.pop(forced, None)
    subprocess.run([binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=90)


def answered(ask):
    """`ask`'s answer, or None when the accessibility bus gave none in time
    (a loaded machine), or a card's actions came back empty: the caller's
    wait asks again."""
    def asking():
        try:
            return ask()
        except (GLib.Error, AssertionError):
            return None
    return asking


def shown_main(pid):
    return [int(w) for w in shown_windows(pid, "Halcyonite")]


def reading(pid):
    rss, _ = rollup(pid)
    return {"rss": rss, "anonymous": by_mapping(pid)["anonymous"], "threads": threads(pid),
            "files": open_files(pid), "children": len(descendants(pid)), "load": os.getloadavg()[0]}


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    binary = sys.argv[1]
    launcher = start_accessibility_bus()
    app = App(binary)
    rows = []
    try:
        pid = app.process.pid
        window = wait_until(answered(lambda: main_window(pid)), "the main window on the accessibility bus")
        press(wait_until(answered(lambda: find(tree(window), "Skip", BUTTON_ROLES)), "the guide"))
        wait_until(answered(lambda: not find(tree(window), "Getting Started", {"dialog"})), "the guide to close")
        began = time.monotonic()
        cycle, next_card = 0, 0
        while time.monotonic() - began < DURATION:
            if cycle and CYCLE != "themes":
                start_again(app, binary)
                wait_until(lambda: shown_main(pid), "the main window shown again")
                window = wait_until(answered(lambda: main_window(pid)), "the main window on the accessibility bus")
            if CYCLE == "opens":
                time.sleep(CARD_STAY)
            else:
                found = wait_until(answered(lambda: cards(window)), "the theme cards")
                for _ in range(4 if CYCLE == "themes" else 2):
                    card = found[THEMES[next_card % len(THEMES)]]
                    wait_until(answered(lambda: press(Card(card)) or True), "a card pressed")
                    next_card += 1
                    time.sleep(CARD_STAY)
            if CYCLE != "themes":
                for shown in wait_until(lambda: shown_main(pid), "the shown main window"):
                    ask_to_close(shown)
                wait_until(lambda: not shown_main(pid), "the main window to close", 30)
                time.sleep(CLOSED)
            if app.process.poll() is not None:
                raise AssertionError("the application ended: " + app.output()[-2000:])
            row = reading(pid)
            row["at"] = time.monotonic() - began
            rows.append(row)
            cycle += 1
            print("cycle %d at %.0f s: %s" % (cycle, row["at"], {k: round(v, 1) for k, v in row.items()}),
                  flush=True)
    finally:
        app.stop()
        launcher.terminate()
        launcher.wait()
    print("\nMB, the application's own process with its main window %s, %d cycles" % (
        "open" if CYCLE == "themes" else "closed", len(rows)))
    print("| minutes | cycles | RSS min / median / max | anonymous (last) | threads | files | children | load |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    period = 0
    while rows and period * PERIOD < rows[-1]["at"]:
        inside = [r for r in rows if period * PERIOD <= r["at"] < (period + 1) * PERIOD]
        if inside:
            values = sorted(r["rss"] for r in inside)
            last = inside[-1]
            loads = sorted(r["load"] for r in inside)
            print("| %d–%d | %d | %.1f / %.1f / %.1f | %.1f | %d | %d | %d | %.0f–%.0f |" % (
                period * PERIOD / 60, (period + 1) * PERIOD / 60, len(inside), values[0],
                statistics.median(values), values[-1], last["anonymous"], last["threads"], last["files"],
                last["children"], loads[0], loads[-1]))
        period += 1
    return 0


if __name__ == "__main__":
    sys.exit(run_in_private_session(main))
