#!/usr/bin/python3
"""How much of its time the main thread spends held waiting while the
wallpaper draws, per theme, with the wallpaper on and stopped.

The real binary on a fresh home in a private D-Bus session with the
accessibility bus up (the screen-reader tests' own footing and helpers).
For each theme, chosen through its card, with the wallpaper started and
then stopped, after SETTLE seconds:
  - waiting: the share of WINDOW seconds the main thread sleeps in a futex
    (a mutex or wait condition: another thread holds it), sampled from
    /proc/<pid>/task/<pid>/wchan every SAMPLE seconds. Idle, the main
    thread sleeps in poll() instead, so this is the time it could not have
    answered anything that came;
  - busy: its CPU time (utime + stime) over the same seconds, as a share;
  - call: the median of CALLS extents calls over the accessibility bus
    (what a screen reader waits for).
Then the table, per theme: on against stopped.

    /usr/bin/python3 bench/ui/desktop_main_thread.py build/src/app/halcyonite [THEME ...]

needs an X server (scripts/with-xvfb.sh) and python3-pyatspi. SETTLE,
WINDOW, SAMPLE and CALLS come from the environment (defaults 3, 5, 0.005,
30). Measures only; the behaviour is checked by
tests/app/accessibility_wallpaper_test.py.
"""

import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "app"))

from accessibility_start import choose_theme, ready_window  # noqa: E402
from accessibility_tree_test import THEMES, App, run_in_private_session, start_accessibility_bus, stop  # noqa: E402
from accessibility_wallpaper_test import call_targets, switch_wallpaper, timed_calls  # noqa: E402
from panel_main_thread import main_thread_seconds  # noqa: E402

SETTLE = float(os.environ.get("SETTLE", "3"))
WINDOW = float(os.environ.get("WINDOW", "5"))
SAMPLE = float(os.environ.get("SAMPLE", "0.005"))
CALLS = int(os.environ.get("CALLS", "30"))


def waiting_and_busy(pid):
    """(share of samples in a futex wait, share of CPU time) of the main
    thread over WINDOW seconds."""
    path = "/proc/%d/task/%d/wchan" % (pid, pid)
    samples = waiting = 0
    cpu_before, started = main_thread_seconds(pid), time.monotonic()
    while time.monotonic() - started < WINDOW:
        with open(path) as f:
            channel = f.read()
        samples += 1
        waiting += channel.startswith("futex")
        time.sleep(SAMPLE)
    busy = (main_thread_seconds(pid) - cpu_before) / (time.monotonic() - started)
    return waiting / max(samples, 1), busy


def main():
    themes = sys.argv[2:] or THEMES
    launcher = start_accessibility_bus()
    app = App(sys.argv[1])
    rows = []
    try:
        window = ready_window(app)
        for theme in themes:
            choose_theme(window, theme, patience=300.0)
            targets = call_targets(window)
            row = {}
            for on in (True, False):
                switch_wallpaper(window, on)
                time.sleep(SETTLE)
                waiting, busy = waiting_and_busy(app.process.pid)
                row[on] = (waiting, busy, statistics.median(timed_calls(targets, CALLS)))
            rows.append((theme, row))
            print("%-16s on: waiting %5.1f %% busy %5.1f %% call %.4f s   stopped: waiting %5.1f %% busy %5.1f %% "
                  "call %.4f s" % ((theme,) + tuple(v * (100 if i < 2 else 1) for i, v in enumerate(row[True])) +
                                   tuple(v * (100 if i < 2 else 1) for i, v in enumerate(row[False]))), flush=True)
    finally:
        stop(app, launcher)

    print("\n| theme | main thread waiting, on | stopped | busy, on | stopped | median call s, on | stopped | "
          "on / stopped |")
    print("|---|---|---|---|---|---|---|---|")
    for theme, row in rows:
        (w_on, b_on, c_on), (w_off, b_off, c_off) = row[True], row[False]
        print("| %s | %.1f %% | %.1f %% | %.1f %% | %.1f %% | %.4f | %.4f | %.1f |" % (
            theme, 100 * w_on, 100 * w_off, 100 * b_on, 100 * b_off, c_on, c_off, c_on / c_off if c_off else 0))
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(run_in_private_session(main))
