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
  - queued: how long it waited for a core each time it woke, ready to run
    (the run-queue wait of /proc/<pid>/task/<pid>/schedstat over its
    number of runs), in milliseconds: what the threads drawing the
    wallpaper, or the rest of the machine, cost each call it answers;
  - rasterizer: the CPU time of the software rasterizer's workers
    (llvmpipe's threads, where no GPU draws), in cores, and their nice
    value;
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


TICKS = os.sysconf("SC_CLK_TCK")
RASTERIZER = "llvmpipe-"


def queued_seconds(pid):
    """(seconds the main thread has waited on a run queue ready to run,
    the number of times it ran)."""
    with open("/proc/%d/task/%d/schedstat" % (pid, pid)) as f:
        fields = f.read().split()
    return int(fields[1]) / 1e9, int(fields[2])


def rasterizer_threads(pid):
    """{tid: (CPU seconds, nice)} of the process's rasterizer workers."""
    threads = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/stat" % (pid, tid)) as f:
                text = f.read()
        except OSError:
            continue  # gone meanwhile
        if not text[text.index("(") + 1:].startswith(RASTERIZER):
            continue
        fields = text[text.rindex(")") + 2:].split()
        threads[tid] = ((int(fields[11]) + int(fields[12])) / TICKS, int(fields[16]))
    return threads


def waiting_and_busy(pid):
    """(share of samples in a futex wait, share of CPU time, seconds queued
    for a core a run) of the main thread, and (cores, highest nice) of the
    rasterizer's workers, over WINDOW seconds."""
    path = "/proc/%d/task/%d/wchan" % (pid, pid)
    samples = waiting = 0
    cpu_before, queued_before, started = main_thread_seconds(pid), queued_seconds(pid), time.monotonic()
    rasterizer_before = rasterizer_threads(pid)
    while time.monotonic() - started < WINDOW:
        with open(path) as f:
            channel = f.read()
        samples += 1
        waiting += channel.startswith("futex")
        time.sleep(SAMPLE)
    span = time.monotonic() - started
    busy = (main_thread_seconds(pid) - cpu_before) / span
    (waited, runs), (waited_before, runs_before) = queued_seconds(pid), queued_before
    queued = (waited - waited_before) / max(runs - runs_before, 1)
    rasterizer_after = rasterizer_threads(pid)
    cores = sum(cpu - rasterizer_before.get(tid, (0, 0))[0] for tid, (cpu, _) in rasterizer_after.items()) / span
    nice = max((n for _, n in rasterizer_after.values()), default=0)
    return waiting / max(samples, 1), busy, queued, (cores, nice)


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
                waiting, busy, queued, rasterizer = waiting_and_busy(app.process.pid)
                row[on] = (waiting, busy, statistics.median(timed_calls(targets, CALLS)), queued, rasterizer)
            rows.append((theme, row))
            for on in (True, False):
                waiting, busy, call, queued, (cores, nice) = row[on]
                print("%-16s %-7s waiting %5.1f %% busy %5.1f %% queued %6.3f ms call %.4f s rasterizer %.2f cores "
                      "(nice %d) load %.0f" % (theme, "on" if on else "stopped", 100 * waiting, 100 * busy,
                                                1000 * queued, call, cores, nice, os.getloadavg()[0]), flush=True)
    finally:
        stop(app, launcher)

    print("\n| theme | main thread waiting, on | stopped | busy, on | stopped | queued for a core, on | stopped | "
          "rasterizer cores, on (nice) | median call s, on | stopped | on / stopped |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for theme, row in rows:
        (w_on, b_on, c_on, q_on, (cores, nice)), (w_off, b_off, c_off, q_off, _) = row[True], row[False]
        print("| %s | %.1f %% | %.1f %% | %.1f %% | %.1f %% | %.3f | %.3f | %.2f (%d) | %.4f | %.4f | %.1f |" % (
            theme, 100 * w_on, 100 * w_off, 100 * b_on, 100 * b_off, 1000 * q_on, 1000 * q_off, cores, nice, c_on,
            c_off, c_on / c_off if c_off else 0))
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(run_in_private_session(main))
