#!/usr/bin/python3
"""A screen reader's calls answered as fast with the wallpaper drawing as
with it stopped, on every theme.

A sibling of accessibility_tree_test.py, on the same footing (and its
helpers): a private D-Bus session with a private home, the accessibility
bus, the real binary on a fresh home, read from outside the process through
AT-SPI (pyatspi). The main thread answers every call a reader makes; while
the desktop windows draw, it must never be held waiting for one of their
frames. For each of the seventeen themes, chosen through its card:
  - ROUNDS rounds, each with the wallpaper started and then stopped (the
    order swapped every round), and in each state, once the desktop has
    had SETTLE seconds to draw, CALLS simple calls (an object's extents,
    which Qt's bridge answers on the main thread from the item's
    geometry);
  - after the calls, SAMPLE seconds of the main thread's state, read from
    /proc/<pid>/task/<pid>/wchan every few milliseconds: the share of them
    it sleeps in a futex (held by another thread; idle, it sleeps in
    poll) with the wallpaper on must stay under HELD - a main thread held
    for the desktop's frames spends nearly all its time there;
  - each round's median call with the wallpaper on against its median with
    it stopped, and the median of those rounds' ratios, for the table:
    the goal is within RATIO, as a reader hears no difference;
  - at the end, the software rasterizer's workers (llvmpipe's threads,
    where no GPU draws) run at the main thread's priority: they draw the
    main window's frames too, and the main thread waits for the first of
    them whenever its window is shown: below it, beside other work on the
    machine, they made a start two to three times as long, the window
    unanswered meanwhile.
The ratio is printed, not checked: on a software rasterizer the
wallpaper's own drawing takes cores from everything else, and on a
machine loaded by other work the calls' one or two milliseconds move by
more than 3x from round to round even on a theme at rest that draws
nothing.
The held share does not move with load: a thread waiting for a core is not
asleep in a futex.
The desktop window's frame log counts the engine's frames shown from each
start on, so a wallpaper that did not draw cannot pass for one that did not
hold the thread.

    /usr/bin/python3 accessibility_wallpaper_test.py BINARY [THEME ...]

Prints a table of the checks and one of the times; exits 1 on any failure.
ROUNDS, CALLS, SETTLE and SAMPLE come from the environment (defaults 4, 15, 2,
1).
"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from accessibility_start import choose_theme, ready_window  # noqa: E402
from accessibility_tree_test import (App, BUTTON_ROLES, THEMES, Table, find, press, report,  # noqa: E402
                                     run_in_private_session, start_accessibility_bus, stop, theme_card, tree,
                                     wait_until)

ROUNDS = int(os.environ.get("ROUNDS", "4"))
CALLS = int(os.environ.get("CALLS", "15"))
SETTLE = float(os.environ.get("SETTLE", "2"))
RATIO = 3.0
HELD = 0.25
SAMPLE = float(os.environ.get("SAMPLE", "1"))
# A pause between calls, so they sample the desktop's frames at different
# points rather than one burst at one point of one frame.
CALL_SPACING = 0.03
# The desktop window's line for each present that showed a frame of the
# engine (engine/FrameLog.h).
SHOWN_LINE = "showed engine frame"


def switch_wallpaper(window, on):
    """Starts or stops the wallpaper through the window's own button, and
    waits until the button says it took."""
    want, then = ("Start wallpaper", "Stop wallpaper") if on else ("Stop wallpaper", "Start wallpaper")
    button = wait_until(lambda: find(tree(window), want, BUTTON_ROLES) or find(tree(window), then, BUTTON_ROLES),
                        "the wallpaper's button")
    if button.name == want:
        press(button)
    wait_until(lambda: find(tree(window), then, BUTTON_ROLES), "the wallpaper to " + ("start" if on else "stop"))


def timed_calls(targets, count):
    """Seconds each of `count` extents calls took, round the targets."""
    import pyatspi
    seconds = []
    for i in range(count):
        component = targets[i % len(targets)]
        started = time.monotonic()
        try:
            component.getExtents(pyatspi.DESKTOP_COORDS)
        except Exception:  # an error is a reply too: the reader is free
            pass
        seconds.append(time.monotonic() - started)
        time.sleep(CALL_SPACING)
    return seconds


def call_targets(window):
    """The Component interfaces of the theme cards: they stay while themes
    change, and are the objects a reader on the carousel asks about."""
    nodes = tree(window)
    cards = [theme_card(nodes, theme) for theme in THEMES]
    return [card.accessible.queryComponent() for card in cards if card is not None]


def held_share(pid):
    """The share of SAMPLE seconds the main thread of `pid` sleeps in a
    futex, sampled every 5 ms."""
    path = "/proc/%d/task/%d/wchan" % (pid, pid)
    samples = held = 0
    started = time.monotonic()
    while time.monotonic() - started < SAMPLE:
        with open(path) as f:
            held += f.read().startswith("futex")
        samples += 1
        time.sleep(0.005)
    return held / max(samples, 1)


def nice_of(pid, tid):
    """The nice value of thread `tid` of `pid` (the 19th field of its stat),
    with its name; None once it is gone."""
    try:
        with open("/proc/%d/task/%d/stat" % (pid, tid)) as f:
            text = f.read()
    except OSError:
        return None
    return text[text.index("(") + 1:text.rindex(")")], int(text[text.rindex(")") + 2:].split()[16])


def rasterizer_nice_values(pid):
    """The nice values of the software rasterizer's workers (llvmpipe's
    threads, where no GPU draws)."""
    threads = (nice_of(pid, int(tid)) for tid in os.listdir("/proc/%d/task" % pid))
    return [nice for name, nice in filter(None, threads) if name.startswith("llvmpipe-")]


def ratio_of_medians(on, off):
    off_median = statistics.median(off)
    return statistics.median(on) / off_median if off_median > 0 else float("inf")


def shown_frames(app):
    return app.output().count(SHOWN_LINE)


def measure(app, window, theme):
    """Each round's {True: on-call seconds, False: off-call seconds}, and
    the engine's frames the desktop showed while on."""
    choose_theme(window, theme)
    targets = call_targets(window)
    rounds = []
    frames = 0
    held = []
    for round_index in range(ROUNDS):
        calls = {True: [], False: []}
        rounds.append(calls)
        order = (True, False) if round_index % 2 == 0 else (False, True)
        for on in order:
            # From the start on: a theme at rest draws its picture once and
            # then nothing until something moves.
            before = shown_frames(app)
            switch_wallpaper(window, on)
            time.sleep(SETTLE)
            calls[on] += timed_calls(targets, CALLS)
            if on:
                held.append(held_share(app.process.pid))
                frames += shown_frames(app) - before
    switch_wallpaper(window, False)
    return rounds, frames, statistics.median(held)


def main():
    themes = sys.argv[2:] or THEMES
    # Each desktop window's presents, counted from its frame log.
    os.environ["QT_LOGGING_RULES"] = "halcyonite.frames.debug=true"
    launcher = start_accessibility_bus()
    app = App(sys.argv[1])
    table = Table()
    rows = []
    try:
        window = ready_window(app)
        for theme in themes:
            rounds, frames, held = measure(app, window, theme)
            ratio = statistics.median(ratio_of_medians(calls[True], calls[False]) for calls in rounds)
            on = statistics.median(s for calls in rounds for s in calls[True])
            off = statistics.median(s for calls in rounds for s in calls[False])
            rows.append((theme, on, off, ratio, held, frames))
            table.check("%s: the desktop showed the engine's frames while on" % theme, frames > 0,
                        "%d frames" % frames)
            table.check("%s: the main thread not held while the wallpaper draws" % theme, held < HELD,
                        "asleep in a futex %.1f %% of the time; calls %.4f s against %.4f s stopped, by round %.1fx" % (
                            100 * held, on, off, ratio))
            table.check("%s: the application still runs" % theme, app.process.poll() is None)
            if app.process.poll() is not None:
                break
        if app.process.poll() is None:
            # Where Mesa's llvmpipe draws, its workers (made on the main
            # thread, with its priority) draw every window of the process.
            pid = app.process.pid
            main_nice, workers = nice_of(pid, pid)[1], rasterizer_nice_values(pid)
            table.check("the software rasterizer's workers run at the main thread's priority",
                        all(nice == main_nice for nice in workers),
                        "nice %s against the main thread's %d" % (sorted(set(workers)) or "- (none: a GPU draws)",
                                                                   main_nice))
    finally:
        output = stop(app, launcher)

    print("| theme | median call, wallpaper on (s) | stopped (s) | on / stopped, by round | within %gx | "
          "main thread held, on | engine frames shown |" % RATIO)
    print("|---|---|---|---|---|---|---|")
    for theme, on, off, ratio, held, frames in rows:
        print("| %s | %.4f | %.4f | %.1f | %s | %.1f %% | %d |" % (theme, on, off, ratio,
                                                             "yes" if ratio <= RATIO else "no", 100 * held, frames))
    return report(table, output)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(run_in_private_session(main))
