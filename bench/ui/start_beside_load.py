#!/usr/bin/python3
"""How long a start takes to reach a screen reader when other work shares
the cores: the time from launching the binary to its main window's
controls read whole over the accessibility bus (the "Next" of the guide,
the last theme card and a slider, as the tree script waits for them).

The real binary on a fresh home in a private D-Bus session with the
accessibility bus up (the screen-reader tests' own footing), pinned with
taskset to CORES, with one busy loop at nice 0 on each of those cores: a
two-core machine running one other test beside it. Each run alternates
the application's software rasterizer workers (llvmpipe's threads, where
no GPU draws) left as they are made ("as made") and set to nice NICE as
soon as they appear ("niced"), RUNS times each, and prints the seconds
per run and the worker nice values read at the end.

    scripts/with-xvfb.sh /usr/bin/python3 bench/ui/start_beside_load.py build/src/app/halcyonite

needs python3-pyatspi and taskset. CORES (default "6,7"), RUNS (3), NICE
(10) and PATIENCE (240 s, after which a run counts as not reached) come
from the environment. Measures only; the workers' priority is checked by
tests/app/accessibility_wallpaper_test.py.
"""

import os
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "app"))

from accessibility_tree_test import (THEMES, App, find, main_window, open_bus, run_in_private_session,  # noqa: E402
                                     theme_card, tree, wait_until)

CORES = os.environ.get("CORES", "6,7")
RUNS = int(os.environ.get("RUNS", "3"))
NICE = int(os.environ.get("NICE", "10"))
PATIENCE = float(os.environ.get("PATIENCE", "240"))
RASTERIZER = "llvmpipe-"


def rasterizer_threads(pid):
    found = []
    try:
        tids = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return found
    for tid in tids:
        try:
            with open("/proc/%d/task/%s/comm" % (pid, tid)) as f:
                if f.read().startswith(RASTERIZER):
                    found.append(int(tid))
        except OSError:
            pass  # gone meanwhile
    return found


def keep_niced(pid, done):
    """Gives every rasterizer worker of `pid` NICE as soon as it appears,
    until `done` is set."""
    while not done.is_set():
        for tid in rasterizer_threads(pid):
            try:
                if os.getpriority(os.PRIO_PROCESS, tid) != NICE:
                    os.setpriority(os.PRIO_PROCESS, tid, NICE)
            except OSError:
                pass
        time.sleep(0.02)


def controls_read(pid):
    try:
        window = main_window(pid)
    except Exception:  # no reply within libatspi's limit
        return None
    nodes = tree(window) if window is not None else []
    return nodes if find(nodes, "Next") and theme_card(nodes, THEMES[-1]) and any(
        n.role == "slider" for n in nodes) else None


def one_start(binary, niced):
    """Seconds from launch to the controls read (None past PATIENCE), and
    the workers' nice values then."""
    with tempfile.NamedTemporaryFile("w", suffix=".sh", delete=False) as wrapper:
        wrapper.write('#!/bin/sh\nexec taskset -c %s "%s" "$@"\n' % (CORES, binary))
    os.chmod(wrapper.name, 0o755)
    hogs = [subprocess.Popen(["taskset", "-c", core, sys.executable, "-c", "while True: pass"])
            for core in CORES.split(",")]
    app = App(wrapper.name)
    done = threading.Event()
    niceness = threading.Thread(target=keep_niced, args=(app.process.pid, done), daemon=True)
    try:
        if niced:
            niceness.start()
        started = time.monotonic()
        try:
            wait_until(lambda: controls_read(app.process.pid), "the controls", patience=PATIENCE)
            seconds = time.monotonic() - started
        except AssertionError:
            seconds = None
        nices = sorted(os.getpriority(os.PRIO_PROCESS, tid) for tid in rasterizer_threads(app.process.pid))
    finally:
        done.set()
        for hog in hogs:
            hog.kill()
        app.stop()
        os.unlink(wrapper.name)
    return seconds, nices


def main():
    launcher = open_bus(__doc__)
    if isinstance(launcher, int):
        return launcher
    binary = os.path.abspath(sys.argv[1])
    rows = []
    try:
        for run in range(RUNS):
            for niced in (False, True):
                seconds, nices = one_start(binary, niced)
                rows.append((run + 1, "niced" if niced else "as made", seconds, nices))
                print("run %d %-8s %s  workers' nice %s" % (
                    run + 1, rows[-1][1], "%.1f s" % seconds if seconds is not None else "not in %g s" % PATIENCE,
                    nices), flush=True)
    finally:
        launcher.terminate()
        launcher.wait()
    print("| run | workers | controls read after (s) |")
    print("|---|---|---|")
    for run, workers, seconds, _ in rows:
        print("| %d | %s | %s |" % (run, workers, "%.1f" % seconds if seconds is not None else "> %g" % PATIENCE))
    return 0


if __name__ == "__main__":
    sys.exit(run_in_private_session(main))
