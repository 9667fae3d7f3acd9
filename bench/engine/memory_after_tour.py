#!/usr/bin/python3
"""What the application keeps after a tour of every theme, against a fresh start.

Each run starts the real binary on a fresh home (the accessibility tests'
private session and App: a private D-Bus session, the accessibility bus, a
settings file holding only launch_at_login_enabled = false), ends the
getting-started guide, and then either
  - fresh: presses the Contour card (the theme a fresh home starts on), or
  - tour:  presses every theme's card in the carousel's order (TOUR names
           fewer), staying TOUR_STAY seconds on each (long enough for the
           ticker and garden pages to load and show), and ends on Contour;
closes the main window as a window manager's close button does
(WM_DELETE_WINDOW), waits SETTLE seconds (past the overlays' release delay
and the engine's settling) and reads /proc/<pid>/smaps_rollup: RSS and PSS of
the application's own process, and, apart, of its child processes (the web
engine's zygotes and renderers, by their --type). The resident memory of the
application's process is split by mapping too (anonymous, the web engine's
library, the rest of Qt, LLVM, the GL driver, other files) with its thread
count, to say where a difference lies.

Two more kinds of run measure bench/engine/bare_quick_window, SETTLE seconds
after it starts: bare (one animated Qt Quick window, nothing else: the floor
any Qt Quick program pays on this driver) and bare-web (the same, having
shown one small web page for a few seconds: what QtWebEngine itself keeps
once it has run, whoever used it).

Theme changes go through the cards as a screen reader presses them: the
stored theme is never written from outside while the application runs.

    /usr/bin/python3 bench/engine/memory_after_tour.py BINARY [BARE_QUICK_WINDOW]
    ROUNDS=3 KINDS=fresh,tour,bare,bare-web TOUR="Ticker,Garden"

Run under an X server (scripts/with-xvfb.sh with one 1280x720 screen;
LIBGL_ALWAYS_SOFTWARE=1, QTWEBENGINE_DISABLE_SANDBOX=1). A measurement, never
a test: nothing here passes or fails.
"""

import ctypes
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "app"))

from accessibility_tree_test import (App, BUTTON_ROLES, THEMES, find, main_window, press,  # noqa: E402
                                     run_in_private_session, shown_windows, start_accessibility_bus, tree,
                                     wait_until)

ROUNDS = int(os.environ.get("ROUNDS", "3"))
KINDS = os.environ.get("KINDS", "fresh,tour,bare,bare-web").split(",")
# The cards the tour presses, in this order (then Contour), by name; all by
# default. E.g. TOUR="Ticker" shows what one web theme leaves.
TOUR = [t for t in os.environ.get("TOUR", ",".join(THEMES)).split(",") if t]
TOUR_STAY = float(os.environ.get("TOUR_STAY", "8"))
SETTLE = float(os.environ.get("SETTLE", "25"))
# How long bare_quick_window --web-page shows its page.
BARE_PAGE_SHOWN = 8.0
PAYLOAD_THEME = "selected_theme_raw_value"


# --- Reading memory from outside ---

def rollup(pid):
    """(RSS, PSS) of one process in MB; None when it is gone."""
    try:
        with open("/proc/%d/smaps_rollup" % pid) as f:
            fields = dict((line.split()[0].rstrip(":"), line.split()[1]) for line in f if line[0].isupper())
    except OSError:
        return None
    return int(fields["Rss"]) / 1024.0, int(fields["Pss"]) / 1024.0


def descendants(pid):
    """Every process below `pid`."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def group_of(path):
    if "LLVM" in path:
        return "LLVM"
    if "WebEngine" in path:
        return "QtWebEngine"
    if "libQt6" in path:
        return "other Qt"
    if "/dri/" in path or "libgallium" in path or "libGL" in path or "libEGL" in path:
        return "GL driver"
    if not path or path == "[heap]" or path.startswith("[anon") or path.startswith("[stack"):
        return "anonymous"
    return "other files"


GROUPS = ["anonymous", "QtWebEngine", "other Qt", "LLVM", "GL driver", "other files"]


def by_mapping(pid):
    """Resident MB of each group of mappings of one process."""
    groups = dict.fromkeys(GROUPS, 0.0)
    path = ""
    try:
        with open("/proc/%d/smaps" % pid) as f:
            for line in f:
                head = line.split()
                if not head:
                    continue
                if not head[0].endswith(":") or "-" in head[0]:
                    path = head[5] if len(head) > 5 else ""
                elif head[0] == "Rss:":
                    groups[group_of(path)] += int(head[1]) / 1024.0
    except OSError:
        pass
    return groups


def threads(pid):
    try:
        return len(os.listdir("/proc/%d/task" % pid))
    except OSError:
        return 0


def kind_of(pid):
    """A web engine process's --type (zygote, renderer, ...)."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            words = f.read().decode("utf-8", "replace").split("\0")
    except OSError:
        return "gone"
    # The web engine's processes write their whole command line as one word.
    words = " ".join(words).split()
    return next((w.split("=", 1)[1] for w in words if w.startswith("--type=")), os.path.basename(words[0]))


def measure(pid):
    own = rollup(pid)
    children = descendants(pid)
    others = [r for r in (rollup(child) for child in children) if r]
    return {"rss": own[0], "pss": own[1], "children": len(others), "children rss": sum(r[0] for r in others),
            "children pss": sum(r[1] for r in others), "threads": threads(pid), **by_mapping(pid),
            "kinds": ",".join(sorted(kind_of(child) for child in children))}


# --- Closing the main window as a window manager does ---

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]


def ask_to_close(window):
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    event = Event()
    event.message.type = 33  # ClientMessage
    event.message.window = window
    event.message.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.message.format = 32
    event.message.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.message.data[1] = 0  # CurrentTime
    x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x.XFlush(display)
    x.XCloseDisplay(display)


def shown_main_windows(pid):
    return [int(w) for w in shown_windows(pid, "Halcyonite")]


# --- One run ---

def cards(window):
    """The carousel's cards by theme name."""
    holder = wait_until(lambda: find(tree(window), "Cards", showing=False), "the carousel")
    found = {}
    for i in range(holder.accessible.childCount):
        child = holder.accessible.getChildAtIndex(i)
        if child is not None and child.getRoleName() in BUTTON_ROLES:
            found[child.name.split(", ")[0]] = child
    return found


class Card:
    def __init__(self, accessible):
        self.accessible = accessible
        self.role = accessible.getRoleName()
        self.name = accessible.name


def run(binary, kind):
    app = App(binary)
    try:
        window = wait_until(lambda: main_window(app.process.pid), "the main window on the accessibility bus")
        skip = wait_until(lambda: find(tree(window), "Skip", BUTTON_ROLES), "the guide")
        press(skip)
        wait_until(lambda: not find(tree(window), "Getting Started", {"dialog"}), "the guide to close")
        found = cards(window)
        tour = [t for t in TOUR if t != "Contour"] + ["Contour"] if kind == "tour" else ["Contour"]
        raw = {}
        for theme in tour:
            press(Card(found[theme]))
            time.sleep(TOUR_STAY if kind == "tour" else 1)
            raw[theme] = app.stored(PAYLOAD_THEME)
        wait_until(lambda: app.stored(PAYLOAD_THEME) == "contour", "contour stored")
        for shown in wait_until(lambda: shown_main_windows(app.process.pid), "the shown main window"):
            ask_to_close(shown)
        wait_until(lambda: not shown_main_windows(app.process.pid), "the main window to close", 30)
        time.sleep(SETTLE)
        figures = measure(app.process.pid)
        figures["visited"] = len(set(v for v in raw.values() if v))
        # Measured with the wallpaper still drawing, as a person leaves it.
        figures["desktop windows"] = len(shown_windows(app.process.pid, "Halcyonite desktop", desktop=True))
        if not figures["desktop windows"]:
            raise AssertionError("no desktop window is shown: the figures would be of a program without its "
                                 "wallpaper")
        return figures
    finally:
        app.stop()


def run_bare(bare, arguments=(), wait=0.0):
    process = subprocess.Popen([bare, *arguments], stdout=subprocess.DEVNULL)
    try:
        time.sleep(wait + SETTLE)
        return measure(process.pid)
    finally:
        process.terminate()
        process.wait()


def spread(values, form="%.1f"):
    values = sorted(values)
    return "/".join(form % v for v in (values[0], statistics.median(values), values[-1]))


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    binary = sys.argv[1]
    bare = sys.argv[2] if len(sys.argv) == 3 else None
    launcher = start_accessibility_bus()
    results = {kind: [] for kind in KINDS}
    try:
        for round_ in range(ROUNDS):
            for kind in KINDS:
                if kind == "bare":
                    if bare:
                        results[kind].append(run_bare(bare))
                elif kind == "bare-web":
                    if bare:
                        results[kind].append(run_bare(bare, ["--web-page"], BARE_PAGE_SHOWN))
                else:
                    results[kind].append(run(binary, kind))
                print("round %d %s: %s" % (round_ + 1, kind, {k: (round(v, 1) if isinstance(v, float) else v)
                                                             for k, v in results[kind][-1].items()}), flush=True)
    finally:
        launcher.terminate()
        launcher.wait()
    print("\nMB, min/median/max over %d rounds, %d s after the main window closed" % (ROUNDS, SETTLE))
    columns = ["rss", "pss", "children", "children rss", "children pss", "threads"] + GROUPS
    print("| run | " + " | ".join(columns) + " |")
    print("|---|" + "---:|" * len(columns))
    for kind, rows in results.items():
        if rows:
            print("| %s | " % kind + " | ".join(spread([r[c] for r in rows], "%.0f" if c in ("children", "threads")
                                                          else "%.1f") for c in columns) + " |")
    if results.get("fresh") and results.get("tour"):
        base = statistics.median(r["rss"] for r in results["fresh"])
        print("tour / fresh, RSS: " + spread([r["rss"] / base for r in results["tour"]], "%.2f"))
        base = statistics.median(r["pss"] for r in results["fresh"])
        print("tour / fresh, PSS: " + spread([r["pss"] / base for r in results["tour"]], "%.2f"))
    if results.get("fresh") and results.get("bare"):
        for c in ("rss", "pss"):
            base = statistics.median(r[c] for r in results["bare"])
            print("fresh / bare, %s: " % c.upper() + spread([r[c] / base for r in results["fresh"]], "%.2f"))
    return 0


if __name__ == "__main__":
    sys.exit(run_in_private_session(main))
