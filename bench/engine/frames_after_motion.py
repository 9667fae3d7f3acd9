#!/usr/bin/python3
"""Frames the desktop draws after the pointer stops, at a forced low frame rate.

The application on a fresh home (contour, the theme a fresh home starts on),
its main window closed as a window manager's close button does, the frames it
renders for the desktop window counted from its frame log
(QT_LOGGING_RULES="halcyonite.frames.debug=true", one line a rendered frame,
stamped as it arrives). The pointer goes round the screen for MOVE seconds
(xdotool, some 800 points a second), then stops; printed: the frame rate
while it moved and the frames rendered in each span after it stopped (0-1,
1-2, 2-5 and 5-35 s), ROUNDS rounds.

The frame rate is forced down by the screen the script is run on and the
cores the application may use: run it on a large screen with the
application held to one core and llvmpipe to one thread, e.g.

    HALCYONITE_XVFB_SCREENS="-screen 0 1920x1080x24" LP_NUM_THREADS=1 \\
      scripts/with-xvfb.sh taskset -c 3 python3 bench/engine/frames_after_motion.py build/src/app/halcyonite

(bench/engine/frames_after_motion.sh does that), or on a 1280x720 screen
without them for the frames at the usual rate.

A measurement, never a test: nothing here passes or fails.
"""

import os
import plistlib
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from memory_after_tour import ask_to_close  # noqa: E402  (it puts tests/app on the path)
from accessibility_tree_test import wait_until  # noqa: E402

ROUNDS = int(os.environ.get("ROUNDS", "3"))
MOVE = float(os.environ.get("MOVE", "8"))
SPANS = [(0, 1), (1, 2), (2, 5), (5, 35)]
RENDERED = "rendered desktop frame"


def windows(pid, name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", name],
                           capture_output=True, text=True).stdout.split()
    return [int(w) for w in found]


def main_windows(pid):
    kept = []
    for window in windows(pid, "^Halcyonite$"):
        kind = subprocess.run(["xprop", "-id", str(window), "_NET_WM_WINDOW_TYPE"], capture_output=True,
                              text=True).stdout
        if "_NET_WM_WINDOW_TYPE_DESKTOP" not in kind:
            kept.append(window)
    return kept


def screen_size():
    words = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True).stdout.split()
    return int(words[0]), int(words[1])


def one_round(binary):
    home = tempfile.mkdtemp(prefix="halcyonite-frames-")
    config = os.path.join(home, "config", "Halcyonite")
    os.makedirs(config)
    os.makedirs(os.path.join(home, "runtime"), mode=0o700)
    with open(os.path.join(config, "settings.plist"), "wb") as f:
        plistlib.dump({"launch_at_login_enabled": False}, f,
                      fmt=plistlib.FMT_BINARY)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=os.path.join(home, "runtime"),
               QT_QPA_PLATFORM="xcb", QT_LOGGING_RULES="halcyonite.frames.debug=true")
    process = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    stamps = []

    def read():
        for line in process.stderr:
            if RENDERED.encode() in line:
                stamps.append(time.monotonic())

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    try:
        for window in wait_until(lambda: main_windows(process.pid), "the main window"):
            ask_to_close(window)
        wait_until(lambda: not main_windows(process.pid), "the main window to close")
        wait_until(lambda: len(stamps) > 0, "a desktop frame")
        time.sleep(10)  # past the start's warm-up
        width, height = screen_size()
        began = time.monotonic()
        count = 0
        while time.monotonic() - began < MOVE:
            # Round the screen's middle, some 800 points a second at 20 moves a second.
            x = width // 2 + (count % 2) * 40 - 20
            y = height // 2 + ((count // 2) % 2) * 40 - 20
            subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
            count += 1
            time.sleep(0.05)
        stopped = time.monotonic()
        time.sleep(SPANS[-1][1])
        moving = sum(1 for t in stamps if began <= t < stopped) / (stopped - began)
        after = [sum(1 for t in stamps if stopped + a <= t < stopped + b) for a, b in SPANS]
        return moving, after
    finally:
        process.terminate()
        try:
            process.wait(30)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        shutil.rmtree(home, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    print("| round | frames a second, pointer moving | " +
          " | ".join("frames %d-%d s after it stopped" % span for span in SPANS) + " |")
    print("|---|---:|" + "---:|" * len(SPANS))
    for round_ in range(ROUNDS):
        moving, after = one_round(sys.argv[1])
        print("| %d | %.2f | %s |" % (round_ + 1, moving, " | ".join(str(n) for n in after)), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
