#!/usr/bin/env python3
"""Paired whole-process cost of a shown desktop frame, in the application itself.

frame_cost_bench renders headless, as no person sees it. This starts the
application as a person does (a fresh home, a 1280x720 X server of its own
with openbox, the main window closed), moves the pointer all the time with
xdotool (a circle of 250 pixels around the screen's middle, 20 moves a
second) and divides the process's CPU (all threads, /proc/<pid>/stat) by
the engine frames the desktop window showed (the frame log's lines) over
the measured span. Two sides are started together each round, each on its
own X server, the order turned each round, and the ratio is taken round by
round, with the load average beside it.

--pictures SHIM counts as an outside meter does: SHIM (the bench's
libpresented_pictures.so) is preloaded into each application and hashes
every picture it presents, and the CPU is divided by the distinct pictures
shown (a swap that shows the same picture again is not one), beside the
frame log's count. --cpus LIST pins both applications (all their threads,
llvmpipe's among them) to the same cores, e.g. --cpus 0-3, so the two
sides contend for the same processors as the meter's pairs did.

A side is BINARY:THEME, e.g.

  app_frame_pairs.py build/src/app/halcyonite:glyphs build/src/app/halcyonite:contour

Needs Xvfb, openbox and xdotool (scripts/packages-bench.txt). It is a
measurement, never a test.
"""

import argparse
import math
import os
import plistlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

SHOWN = "showed engine frame"
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def parse_side(text):
    binary, sep, theme = text.rpartition(":")
    if not sep or not binary or not theme:
        raise argparse.ArgumentTypeError(f"{text!r} is not BINARY:THEME")
    return os.path.abspath(binary), theme


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat", encoding="ascii") as file:
        fields = file.read().rpartition(")")[2].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


class Side:
    """One application on an X server of its own."""

    def __init__(self, side, folder, shim=None, cpus=None):
        self.binary, self.theme = side
        self.home = tempfile.mkdtemp(dir=folder)
        self.processes = []
        read, write = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
            pass_fds=(write,),
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        os.close(write)
        self.processes.append(xvfb)
        with os.fdopen(read) as pipe:
            self.display = ":" + pipe.readline().strip()
        self.env = dict(os.environ)
        # GL as a person's start has it (no software switch); QtWebEngine,
        # which Math's panel starts, refuses to run as root with its sandbox.
        self.env.pop("LIBGL_ALWAYS_SOFTWARE", None)
        if os.geteuid() == 0:
            self.env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        self.env.update(
            DISPLAY=self.display,
            HOME=self.home,
            XDG_CONFIG_HOME=self.home + "/config",
            XDG_DATA_HOME=self.home + "/data",
            XDG_RUNTIME_DIR=self.home,
            QT_QPA_PLATFORM="xcb",
            QT_LOGGING_RULES="halcyonite.frames.debug=true",
            QT_FORCE_STDERR_LOGGING="1",
        )
        self.processes.append(subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))
        os.makedirs(self.home + "/config/Halcyonite")
        with open(self.home + "/config/Halcyonite/settings.plist", "wb") as file:
            plistlib.dump({"selected_theme_raw_value": self.theme, "launch_at_login_enabled": False,
                           "has_completed_onboarding": True}, file)
        self.log = open(self.home + "/log", "w+b")
        self.pictures_file = None
        app_env = dict(self.env)
        if shim:
            self.pictures_file = self.home + "/pictures"
            app_env["LD_PRELOAD"] = shim
            app_env["HALCYONITE_PICTURES_FILE"] = self.pictures_file
        command = ["dbus-run-session", "--", self.binary]
        if cpus:
            command = ["taskset", "-c", cpus] + command
        self.app = subprocess.Popen(command, env=app_env, stdout=subprocess.DEVNULL, stderr=self.log)
        self.processes.append(self.app)

    def app_pid(self):
        # dbus-run-session's child: the application.
        for _ in range(100):
            children = subprocess.run(["pgrep", "-P", str(self.app.pid)], capture_output=True, text=True).stdout.split()
            for child in children:
                with open(f"/proc/{child}/comm", encoding="ascii") as file:
                    if file.read().strip() != "dbus-daemon":
                        return int(child)
            time.sleep(0.1)
        sys.exit(f"{self.binary} did not start")

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True).stdout

    def close_main_window(self):
        # The main window is the one named Halcyonite that is not of the
        # desktop type; openbox closes the active window on Alt+F4.
        deadline = time.monotonic() + 180
        while time.monotonic() < deadline:
            for window in self.xdotool("search", "--onlyvisible", "--name", "^Halcyonite$").split():
                kind = subprocess.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"], env=self.env,
                                      capture_output=True, text=True).stdout
                if "DESKTOP" in kind:
                    continue
                self.xdotool("windowactivate", "--sync", window)
                self.xdotool("key", "--clearmodifiers", "alt+F4")
                return True
            time.sleep(0.5)
        return False

    def shown(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read().decode(errors="replace").count(SHOWN)

    def pictures(self):
        # Distinct pictures presented so far (the preloaded meter's count).
        if not self.pictures_file:
            return 0
        try:
            with open(self.pictures_file, encoding="ascii") as file:
                return int(file.read().split()[1])
        except (OSError, IndexError, ValueError):
            return 0

    def move_pointer(self, stop):
        step = 0
        while not stop.is_set():
            angle = 0.3 * step
            self.xdotool("mousemove", str(640 + int(250 * math.cos(angle))), str(360 + int(250 * math.sin(angle))))
            step += 1
            time.sleep(0.05)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)


def round_of(sides, folder, settle, span, shim=None, cpus=None):
    running = [Side(side, folder, shim, cpus) for side in sides]
    try:
        pids = [side.app_pid() for side in running]
        for side in running:
            if not side.close_main_window():
                sys.exit(f"{side.binary}: no main window to close")
        stop = threading.Event()
        movers = [threading.Thread(target=side.move_pointer, args=(stop,)) for side in running]
        for mover in movers:
            mover.start()
        time.sleep(settle)
        start = [(cpu_seconds(pid), side.shown(), side.pictures()) for pid, side in zip(pids, running)]
        load = os.getloadavg()[0]
        time.sleep(span)
        end = [(cpu_seconds(pid), side.shown(), side.pictures()) for pid, side in zip(pids, running)]
        load = max(load, os.getloadavg()[0])
        stop.set()
        for mover in movers:
            mover.join()
        costs = []
        for (cpu0, shown0, pictures0), (cpu1, shown1, pictures1) in zip(start, end):
            frames = shown1 - shown0
            pictures = pictures1 - pictures0
            costs.append(((cpu1 - cpu0) / frames if frames else math.inf, frames / span,
                          (cpu1 - cpu0) / pictures if pictures else math.inf, pictures / span))
        return costs, load
    finally:
        for side in running:
            side.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("first", type=parse_side)
    parser.add_argument("second", type=parse_side)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--settle", type=float, default=12.0, help="seconds after the window closes")
    parser.add_argument("--span", type=float, default=20.0, help="seconds measured")
    parser.add_argument("--pictures", metavar="SHIM", help="count distinct presented pictures with this preload")
    parser.add_argument("--cpus", metavar="LIST", help="pin both applications to these cores (taskset's list)")
    args = parser.parse_args()
    shim = os.path.abspath(args.pictures) if args.pictures else None
    if shim and not os.path.isfile(shim):
        sys.exit(f"{shim} is missing (built with the benches: build/bench/engine/libpresented_pictures.so)")
    for tool in ("Xvfb", "openbox", "xdotool", "xprop", "dbus-run-session") + (("taskset",) if args.cpus else ()):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (scripts/packages-bench.txt)")
    ratios, picture_ratios, loads = [], [], []
    with tempfile.TemporaryDirectory() as folder:
        for index in range(args.rounds):
            order = [0, 1] if index % 2 == 0 else [1, 0]
            sides = [(args.first, args.second)[which] for which in order]
            costs, load = round_of(sides, folder, args.settle, args.span, shim, args.cpus)
            by_side = [None, None]
            for which, cost in zip(order, costs):
                by_side[which] = cost
            ratio = by_side[0][0] / by_side[1][0]
            ratios.append(ratio)
            loads.append(load)
            line = (f"round {index + 1}: {by_side[0][0] * 1000:.1f} ms ({by_side[0][1]:.1f} frames/s) / "
                    f"{by_side[1][0] * 1000:.1f} ms ({by_side[1][1]:.1f} frames/s) = {ratio:.3f}")
            if shim:
                picture_ratio = by_side[0][2] / by_side[1][2]
                picture_ratios.append(picture_ratio)
                line += (f"; a distinct picture {by_side[0][2] * 1000:.1f} ms ({by_side[0][3]:.1f}/s) / "
                         f"{by_side[1][2] * 1000:.1f} ms ({by_side[1][3]:.1f}/s) = {picture_ratio:.3f}")
            print(f"{line}  (load {load:.1f})", flush=True)
    print(f"{args.first[1]} / {args.second[1]}: min {min(ratios):.2f} / median {statistics.median(ratios):.2f}"
          f" / max {max(ratios):.2f} over {len(ratios)} rounds, load {min(loads):.0f}-{max(loads):.0f}")
    if picture_ratios:
        print(f"a distinct picture: min {min(picture_ratios):.2f} / median {statistics.median(picture_ratios):.2f}"
              f" / max {max(picture_ratios):.2f}")


if __name__ == "__main__":
    main()
