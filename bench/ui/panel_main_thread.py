#!/usr/bin/python3
"""How busy each theme's panel keeps the main thread, and how fast the main
thread answers a screen reader meanwhile.

The real binary on a fresh home in a private D-Bus session with the
accessibility bus up (the screen-reader tests' own footing, and their
helpers). For each theme, chosen through its card, with the wallpaper stopped
(the window alone) and, with WALLPAPER=both, then started as well (the
desktop windows drawing beside it), after SETTLE seconds:
  - busy: the main thread's CPU time (utime + stime of
    /proc/<pid>/task/<pid>/stat) over WINDOW seconds, as a share of those
    seconds: how much of each frame it is not free to answer;
  - walk: the whole window's tree read as a screen reader reads it, objects
    and seconds;
  - call: the median of 20 uncached calls (an object's extents).
Then the table, and each panel's walk (seconds per object) and median call
against Contour's in the same wallpaper state: the goal is within 3x.

    /usr/bin/python3 bench/ui/panel_main_thread.py build/src/app/halcyonite [THEME ...]

needs an X server (scripts/with-xvfb.sh) and python3-pyatspi. SETTLE and
WINDOW (seconds) and WALLPAPER ("stopped" or "both") come from the
environment (defaults 5, 10 and stopped). Exits 1 when a panel is more than
3x Contour's.
"""

import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "app"))

from accessibility_start import choose_theme, ready_window  # noqa: E402
from accessibility_tree_test import (THEMES, App, run_in_private_session, start_accessibility_bus, stop,  # noqa: E402
                                     tree)
from accessibility_wallpaper_test import switch_wallpaper  # noqa: E402

SETTLE = float(os.environ.get("SETTLE", "5"))
WINDOW = float(os.environ.get("WINDOW", "10"))
STATES = (False, True) if os.environ.get("WALLPAPER", "stopped") == "both" else (False,)
GOAL = 3.0
TICKS = os.sysconf("SC_CLK_TCK")


def main_thread_seconds(pid):
    """utime + stime of the process's main thread, in seconds."""
    with open("/proc/%d/task/%d/stat" % (pid, pid)) as f:
        text = f.read()
    fields = text[text.rindex(")") + 2:].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def timed_calls(nodes, count=20):
    import pyatspi
    seconds = []
    for node in nodes[:count]:
        started = time.monotonic()
        try:
            node.accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        except Exception:  # no component, or gone
            continue
        seconds.append(time.monotonic() - started)
    return statistics.median(seconds) if seconds else float("nan")


def main():
    themes = sys.argv[2:] or THEMES
    if "Contour" not in themes:
        themes = ["Contour"] + themes
    launcher = start_accessibility_bus()
    app = App(sys.argv[1])
    rows = {}
    try:
        window = ready_window(app)
        for theme in themes:
            choose_theme(window, theme, patience=300.0)
            for on in STATES:
                switch_wallpaper(window, on)
                time.sleep(SETTLE)
                before, started = main_thread_seconds(app.process.pid), time.monotonic()
                time.sleep(WINDOW)
                busy = (main_thread_seconds(app.process.pid) - before) / (time.monotonic() - started)
                started = time.monotonic()
                walked = tree(window)
                walk = time.monotonic() - started
                call = timed_calls(walked)
                rows[theme, on] = (busy, len(walked), walk, call)
                print("%-16s %-9s busy %5.1f %%  walk %4d objects in %6.2f s  call %.4f s  load %.0f" % (
                    theme, "on" if on else "stopped", 100 * busy, len(walked), walk, call, os.getloadavg()[0]),
                    flush=True)
            switch_wallpaper(window, False)
    finally:
        stop(app, launcher)

    print("\n| panel | wallpaper | main thread busy | objects | walk s | walk s/object × contour | median call s | "
          "× contour |")
    print("|---|---|---|---|---|---|---|---|")
    failed = []
    for (theme, on), (busy, count, walk, call) in rows.items():
        base = rows["Contour", on]
        per_object = base[2] / max(base[1], 1)
        walk_ratio = (walk / max(count, 1)) / per_object if per_object > 0 else float("nan")
        call_ratio = call / base[3] if base[3] > 0 else float("nan")
        state = "on" if on else "stopped"
        print("| %s | %s | %.1f %% | %d | %.2f | %.1f | %.4f | %.1f |" % (theme, state, 100 * busy, count, walk,
                                                                       walk_ratio, call, call_ratio))
        if walk_ratio > GOAL:
            failed.append("%s (wallpaper %s) walks %.1fx Contour's" % (theme, state, walk_ratio))
    print("\n" + ("; ".join(failed) if failed else "every panel's walk within %gx Contour's" % GOAL))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(run_in_private_session(main))
