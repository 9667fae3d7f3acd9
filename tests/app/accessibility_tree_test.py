#!/usr/bin/python3
"""The application as a screen reader meets it on a desktop session.

Runs on an X server in a private D-Bus session with a private home of its
own (it starts itself again under dbus-run-session): starts the
accessibility bus (at-spi-bus-launcher) and switches accessibility on before
the application starts, as a desktop with a screen reader does, then
starts the real binary on a fresh home and reads its tree from outside the
process through AT-SPI (pyatspi): the controls a person uses, by role and
name, a slider's value, and the actions a screen reader's "activate" runs.
What is chosen that way is checked where it lands: the settings file (read
with plistlib) and the picture of the desktop window.

    /usr/bin/python3 accessibility_tree_test.py BINARY

Prints a table of the checks and the tree's counts; exits 1 on any failure,
and when any file under the real home's settings places changed meanwhile.
"""

import collections
import os
import plistlib
import pwd
import shutil
import struct
import subprocess
import sys
import tempfile
import time

from gi.repository import Gio, GLib

# Generous: a loaded machine runs the whole suite beside this test. Each wait
# ends as soon as what it waits for is there.
PATIENCE = 90.0

THEMES = ["Custom Video", "Weather", "Ticker", "Garden", "Space", "Liquid Glass", "Contour", "Magnetic Field",
          "Math", "DNA", "ASCII Field", "Glyph Swarm", "Smoke", "Tide", "Pulse Rings", "Neon Wireframe", "Net"]
BUTTON_ROLES = {"push button", "toggle button", "radio button"}
# Each card's theme as the settings file stores it.
STORED_THEMES = {"Custom Video": "video", "Weather": "weather", "Ticker": "ticker", "Garden": "garden",
                 "Space": "space", "Liquid Glass": "liquidGlass", "Contour": "contour", "Magnetic Field": "magnetic",
                 "Math": "math", "DNA": "helix", "ASCII Field": "ascii", "Glyph Swarm": "glyphs", "Smoke": "smoke",
                 "Tide": "tide", "Pulse Rings": "pulse", "Neon Wireframe": "neon", "Net": "net"}


def wait_until(condition, what, patience=PATIENCE):
    """Polls `condition` until it gives something true; fails after `patience`."""
    deadline = time.monotonic() + patience
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


# --- A private home for the whole run ---

# Set in the environment of the run started again inside its private
# session: the home it was started from, to be left as it was.
REAL_HOME_MARK = "HALCYONITE_A11Y_REAL_HOME"


def real_home():
    return os.environ.get(REAL_HOME_MARK) or os.path.expanduser("~") or pwd.getpwuid(os.getuid()).pw_dir


def settings_places(home):
    """Where a desktop session keeps what a switch like the accessibility one
    writes: every program's settings and data, dconf's database among them.
    ~/.cache is left out: the compiler's and Mesa's shader caches, and the
    caches of other accessibility buses, are written by whatever else runs
    on the machine meanwhile."""
    places = [os.path.join(home, ".config"), os.path.join(home, ".local", "share")]
    runtime = os.environ.get("XDG_RUNTIME_DIR")
    if runtime:
        places.append(os.path.join(runtime, "dconf"))
    return places


def snapshot(home):
    """Every file and folder under the settings places, and the places
    themselves: path -> (size, mtime)."""
    seen = {}
    for place in settings_places(home):
        if os.path.isdir(place):
            seen[place] = ("folder",)
        for folder, dirs, files in os.walk(place):
            for name in dirs + files:
                path = os.path.join(folder, name)
                try:
                    info = os.lstat(path)
                except OSError:  # gone while listed
                    continue
                seen[path] = (info.st_size, info.st_mtime_ns) if name in files else ("folder",)
    return seen


def changes(before, after):
    changed = [("new " if path not in before else "changed ") + path for path in sorted(after)
               if before.get(path) != after[path]]
    return changed + ["removed " + path for path in sorted(before) if path not in after]


def run_in_private_session(main):
    """Runs `main` in a private D-Bus session whose home is a fresh folder.

    The session bus starts the accessibility bus's launcher and dconf's
    service with its own environment, and switching accessibility on writes
    the desktop's setting through dconf: so the whole session, not only the
    application, gets the private HOME and XDG folders. Called as a script's
    entry point, it starts the script again under dbus-run-session with them
    and returns its exit status, after checking that no file under the real
    home's settings places changed meanwhile (1 if any did). Inside that
    session it runs `main` and returns what `main` returns."""
    if os.environ.get(REAL_HOME_MARK):
        return main()
    home = real_home()
    private = tempfile.mkdtemp(prefix="halcyonite-a11y-session-")
    try:
        env = dict(os.environ, HOME=private, XDG_CONFIG_HOME=os.path.join(private, ".config"),
                   XDG_CACHE_HOME=os.path.join(private, ".cache"), XDG_DATA_HOME=os.path.join(private, ".local", "share"),
                   XDG_RUNTIME_DIR=os.path.join(private, "runtime"), **{REAL_HOME_MARK: home})
        for folder in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"):
            os.makedirs(env[folder])
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        # The session's bus, not the caller's, is the one the run talks to.
        for inherited in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"):
            env.pop(inherited, None)
        before = snapshot(home)
        status = subprocess.call(["dbus-run-session", "--", sys.executable, os.path.abspath(sys.argv[0])] +
                                 sys.argv[1:], env=env)
        changed = changes(before, snapshot(home))
    finally:
        shutil.rmtree(private, ignore_errors=True)
    print("%-4s no file under the real home's settings places changed  %s" % (
        "FAIL" if changed else "ok", "; ".join(changed[:8]) or "checked " + ", ".join(settings_places(home))))
    return status or (1 if changed else 0)


# --- The accessibility bus, as a desktop session has it ---

def session_bus():
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def name_has_owner(bus, name):
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                          GLib.Variant("(s)", (name,)), GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, -1, None)
    return reply.unpack()[0]


def start_accessibility_bus():
    launcher = None
    for path in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"):
        if os.path.exists(path):
            launcher = subprocess.Popen([path, "--launch-immediately"], stderr=subprocess.DEVNULL)
            break
    if launcher is None:
        raise AssertionError("at-spi-bus-launcher is not installed (at-spi2-core)")
    bus = session_bus()
    wait_until(lambda: name_has_owner(bus, "org.a11y.Bus"), "the accessibility bus")
    # What a screen reader or the desktop's accessibility switch sets.
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)
    return launcher



def open_bus(usage):
    """The command line (one binary) and display checked, the
    accessibility bus up and pyatspi connected to it. Gives the bus's
    launcher, or the exit status to end with (2 with a wrong command line,
    after printing `usage`)."""
    if len(sys.argv) != 2:
        print(usage)
        return 2
    if not os.environ.get("DISPLAY"):
        print("needs an X server (DISPLAY)")
        return 1
    launcher = start_accessibility_bus()
    import pyatspi  # noqa: F401  after the bus is up: it connects as it loads
    return launcher


def open_session(usage):
    """What every reader script does first: open_bus, then the binary named
    on the command line started on a fresh home. Gives (launcher, app), or
    the exit status to end with."""
    launcher = open_bus(usage)
    if isinstance(launcher, int):
        return launcher
    return launcher, App(sys.argv[1])


# --- The application on a fresh home ---

class App:
    def __init__(self, binary):
        self.home = tempfile.mkdtemp(prefix="halcyonite-a11y-")
        self.config = os.path.join(self.home, "config", "Halcyonite")
        os.makedirs(self.config)
        runtime = os.path.join(self.home, "runtime")
        os.makedirs(runtime, mode=0o700)
        with open(self.settings_file(), "wb") as f:
            plistlib.dump({"launch_at_login_enabled": False}, f, fmt=plistlib.FMT_BINARY)
        env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_DATA_HOME=os.path.join(self.home, "data"), XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
        # Accessibility comes from the bus's switch alone, as on a desktop.
        for forced in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY"):
            env.pop(forced, None)
        self.log = open(os.path.join(self.home, "output.log"), "wb")
        self.process = subprocess.Popen([binary], env=env, stdout=self.log, stderr=subprocess.STDOUT)

    def settings_file(self):
        return os.path.join(self.config, "settings.plist")

    def stored(self, key):
        try:
            with open(self.settings_file(), "rb") as f:
                return plistlib.load(f).get(key)
        except (OSError, plistlib.InvalidFileException, ValueError):
            return None  # being written

    def output(self):
        self.log.flush()
        with open(os.path.join(self.home, "output.log"), "rb") as f:
            return f.read().decode("utf-8", "replace")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)


# --- The desktop window's picture, from the X server ---

def desktop_window(pid):
    """(display, window, columns) of a desktop window of `pid` the main window
    does not cover: the second screen's where there is one, else the first
    screen's left edge (the main window opens centred, narrower)."""
    display = os.environ["DISPLAY"]
    base = display[:display.rindex(".")] if "." in display[display.index(":"):] else display
    for screen, columns in ((1, None), (0, 100)):
        where = "%s.%d" % (base, screen)
        listing = subprocess.run(["xwininfo", "-display", where, "-root", "-children"], capture_output=True,
                                 text=True).stdout
        for line in listing.splitlines():
            words = line.split()
            if not words or not words[0].startswith("0x"):
                continue
            props = subprocess.run(["xprop", "-display", where, "-id", words[0], "_NET_WM_PID",
                                    "_NET_WM_WINDOW_TYPE"], capture_output=True, text=True).stdout
            if "_NET_WM_WINDOW_TYPE_DESKTOP" in props and "= %d" % pid in props:
                return where, words[0], columns
    return None


def picture(desktop):
    """The window's pixels as a coarse colour histogram (64 bins, fractions)."""
    where, window, columns = desktop
    data = subprocess.run(["xwd", "-display", where, "-silent", "-id", window], capture_output=True).stdout
    if len(data) < 100:
        return None
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    if bits_per_pixel not in (24, 32):
        raise AssertionError("unexpected X picture depth %d" % bits_per_pixel)
    step = bits_per_pixel // 8
    pixels = data[header_size + 12 * ncolors:]
    bins = [0] * 64
    count = 0
    for y in range(0, height, 2):
        row = pixels[y * bytes_per_line:(y + 1) * bytes_per_line]
        for x in range(0, min(width, columns or width), 2):
            b0, b1, b2 = row[step * x:step * x + 3]
            r, g, b = (b2, b1, b0) if byte_order == 0 else (b0, b1, b2)
            bins[(r >> 6) * 16 + (g >> 6) * 4 + (b >> 6)] += 1
            count += 1
    return [n / count for n in bins] if count else None


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b)) / 2  # share of pixels in other bins


# --- The accessible tree ---

def main_window(pid):
    """The main window of the application of process `pid` on the
    accessibility bus (a frame named "Halcyonite"), or None while there is
    none."""
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        candidate = desktop.getChildAtIndex(i)
        if candidate is None or candidate.get_process_id() != pid:
            continue
        for j in range(candidate.childCount):
            child = candidate.getChildAtIndex(j)
            if child is not None and child.name == "Halcyonite" and child.getRoleName() == "frame":
                return child
    return None


class Node:
    def __init__(self, accessible, depth):
        self.accessible = accessible
        self.depth = depth
        self.role = accessible.getRoleName()
        self.name = accessible.name or ""
        self.states = accessible.getState()

    def showing(self):
        import pyatspi
        return self.states.contains(pyatspi.STATE_SHOWING)

    def has_state(self, state):
        return self.states.contains(state)


def tree(root):
    nodes = []

    def visit(accessible, depth):
        try:
            nodes.append(Node(accessible, depth))
            children = [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]
        except Exception:  # an object gone while the tree was read
            return
        for child in children:
            if child is not None:
                visit(child, depth + 1)

    visit(root, 0)
    return nodes


def find(nodes, name, roles=None, showing=True):
    for node in nodes:
        if node.name == name and (roles is None or node.role in roles) and (not showing or node.showing()):
            return node
    return None


def action_names(node):
    try:
        action = node.accessible.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def key_binding(node):
    """The key binding of the node's "Press" action, as a screen reader reads
    it (None without such an action)."""
    if node is None:
        return None
    try:
        action = node.accessible.queryAction()
    except NotImplementedError:
        return None
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            return action.getKeyBinding(i)
    return None


# Every press's call over the bus: (what, seconds until its reply, whether
# it replied). A screen reader waits for each reply before it does anything
# else, so an action answers at once and what it opens comes after.
ACTION_REPLIES = []
REPLY_PATIENCE = 5.0


def press(node):
    """Runs the object's press action, as a screen reader's "activate"."""
    action = node.accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if not names:
        raise AssertionError("%s %r has no action" % (node.role, node.name))
    index = next((i for i, name in enumerate(names) if name.lower() in ("press", "toggle", "click")), 0)
    what = "%s %r" % (node.role, node.name)
    started = time.monotonic()
    try:
        action.doAction(index)
        ACTION_REPLIES.append((what, time.monotonic() - started, True))
    except GLib.Error as error:
        # A busy application may answer after the bus stops waiting; what
        # the action did is checked after it either way.
        ACTION_REPLIES.append((what, time.monotonic() - started, False))
        print("note: the action's reply did not come: %s" % error.message)


def slow_replies():
    """The presses so far whose call held the caller longer than
    REPLY_PATIENCE (a reply or an error: either frees a screen reader), and
    the slowest press, as a table row's words."""
    slow = ["%s %s" % (what, "%.1f s" % seconds if replied else "no reply after %.1f s" % seconds)
            for what, seconds, replied in ACTION_REPLIES if seconds > REPLY_PATIENCE]
    slowest = max(ACTION_REPLIES, key=lambda reply: reply[1], default=None)
    return slow, ("%d presses, the slowest %s in %.2f s" % (len(ACTION_REPLIES), slowest[0], slowest[1])
                  if slowest else "no press")


def theme_card(nodes, theme):
    """The card of `theme` in the carousel; its name may carry its badge."""
    for node in nodes:
        if node.role in BUTTON_ROLES and (node.name == theme or node.name.startswith(theme + ", ")):
            parent = node.accessible.parent
            if parent is not None and parent.name == "Cards":
                return node
    return None


def selected(node):
    import pyatspi
    return node is not None and node.has_state(pyatspi.STATE_SELECTED)


# A menu's rows: commands and submenus are menu items; a choice (a theme, an
# appearance) is a radio button, the one role Qt 6.4's bridge has that says
# it can be checked.
MENU_ROW_ROLES = {"menu item", "radio button"}


def menu_rows(nodes):
    """The rows of the menus open now, by the name a reader says (without
    the current choice's mark); the bar's titles are menu items too."""
    import pyatspi
    rows = {}
    for node in nodes:
        if node.role not in MENU_ROW_ROLES or not node.showing():
            continue
        # A closed menu hides as a whole: its rows keep their own states.
        # A radio button is a row only in a menu (the theme cards are
        # radio buttons too).
        parent = node.accessible.parent
        if parent is not None and parent.getRoleName() != "menu bar" and parent.getState().contains(
                pyatspi.STATE_SHOWING) and (node.role == "menu item" or parent.getRoleName() in MENU_ROLES):
            rows[node.name.replace("\u2713", "").strip()] = node
    return rows


def unnamed_fillers(nodes):
    return [n for n in nodes if n.role in ("filler", "unknown") and not n.name]


INTERACTIVE_ROLES = BUTTON_ROLES | {"check box", "slider", "spin button", "text", "page tab", "combo box",
                                   "menu item", "list item", "link"}


def unnamed_controls(nodes):
    """Shown controls a person could use whose name a reader could not say."""
    return [n for n in nodes if n.role in INTERACTIVE_ROLES and not n.name.strip() and n.showing()]


def extents(node):
    """(x, y, width, height) of the object on the screen; None when it has none."""
    import pyatspi
    try:
        box = node.accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except Exception:  # no component, or gone while read
        return None
    return (box.x, box.y, box.width, box.height) if box.width > 0 and box.height > 0 else None


def inside(box, area):
    x, y, w, h = box
    ax, ay, aw, ah = area
    return x >= ax - 1 and y >= ay - 1 and x + w <= ax + aw + 1 and y + h <= ay + ah + 1


def reading_list(nodes):
    """The shown controls, each with its extents, in the tree's depth-first
    order: a reader's "next" goes this way. Only those of the dialog when one
    is shown over the page (its controls are the ones in reach)."""
    # Only what lies wholly inside the window: a sideways strip scrolled
    # under its edges keeps its cards "showing" on the bus, but a person
    # reads only the ones in view.
    area = extents(nodes[0]) if nodes else None
    dialogs = [i for i, n in enumerate(nodes) if n.role == "dialog" and n.showing()]
    if dialogs:
        start = dialogs[-1]
        end = next((i for i in range(start + 1, len(nodes)) if nodes[i].depth <= nodes[start].depth), len(nodes))
        nodes = nodes[start + 1:end]
    listed = []
    for node in nodes:
        if node.role in INTERACTIVE_ROLES and node.showing():
            box = extents(node)
            if box and (area is None or inside(box, area)):
                listed.append((node, box))
    return listed


def reading_order_faults(listed):
    """Each control that a reader meets right after one it stands before on
    the screen. Reading goes along rows, top to bottom, each left to right;
    two controls are on one row when their tops differ by less than half the
    taller and they overlap by half the shorter (a small button beside a
    tall field). Going up is a fault unless it starts a column to the right
    (the next card of a row of cards, read after the whole card before)."""
    faults = []
    for (a, (ax, ay, aw, ah)), (b, (bx, by, bw, bh)) in zip(listed, listed[1:]):
        overlap = min(ay + ah, by + bh) - max(ay, by)
        if abs(by - ay) < max(ah, bh) / 2 and overlap >= min(ah, bh) / 2:
            if bx + bw <= ax + 4:
                faults.append("%s %r (x %d) after %s %r (x %d) right of it" % (b.role, b.name, bx, a.role, a.name,
                                                                                ax))
        elif by + bh / 2 < ay + ah / 2 and bx < ax + aw - 4:
            faults.append("%s %r (y %d) after %s %r (y %d) below it" % (b.role, b.name, by, a.role, a.name, ay))
    return faults


class EventCount:
    """The events the application sends over the accessibility bus, as a
    screen reader listening for them receives them, by kind, from `start`
    to `stop`; `settle` takes in what came until the bus is quiet. Only
    while counting: the application sends events only to listeners, and
    sending every one costs it time the rest of the test would wait for."""
    KINDS = ("object", "window", "focus")
    # Where the menu bar's own events come from: its menus and their rows.
    MENU_SOURCES = {"menu bar", "menu", "popup menu", "menu item", "check menu item", "radio menu item"}

    def __init__(self):
        self.kinds = collections.Counter()
        self.from_menus = 0
        # The time spent here in `heard`: libatspi runs the listener while
        # it waits for a call's reply, and the listener's own questions are
        # this side's time, not the application's.
        self.busy = 0.0

    def start(self):
        import pyatspi
        pyatspi.Registry.registerEventListener(self.heard, *self.KINDS)
        # The application hears of the listener over the bus, after this.
        time.sleep(1.0)
        self.settle(quiet=1.0, patience=20.0)
        self.reset()

    def reset(self):
        self.kinds.clear()
        self.from_menus = 0

    def stop(self):
        import pyatspi
        pyatspi.Registry.deregisterEventListener(self.heard, *self.KINDS)

    def heard(self, event):
        started = time.monotonic()
        self.kinds[":".join(str(event.type).split(":")[:2])] += 1
        try:
            source = event.source
            role = source.getRoleName() if source is not None else ""
            if role in self.MENU_SOURCES or (role in MENU_ROW_ROLES and source.parent is not None and
                                             source.parent.getRoleName() in self.MENU_SOURCES):
                self.from_menus += 1
        except Exception:  # an object already gone answers nothing
            pass
        self.busy += time.monotonic() - started

    def press(self, node):
        """`press`, its reply timed without the time spent in the listener
        meanwhile."""
        listening, at = self.busy, len(ACTION_REPLIES)
        press(node)
        what, seconds, replied = ACTION_REPLIES[at]
        ACTION_REPLIES[at] = (what, seconds - (self.busy - listening), replied)

    def settle(self, quiet=3.0, patience=60.0):
        """Takes in the events until none came for `quiet` seconds."""
        context = GLib.MainContext.default()
        deadline = time.monotonic() + patience
        last, seen = time.monotonic(), -1
        while time.monotonic() < deadline:
            while context.pending():
                context.iteration(False)
            if self.total() != seen:
                last, seen = time.monotonic(), self.total()
            elif time.monotonic() - last > quiet:
                return
            time.sleep(0.05)

    def total(self):
        return sum(self.kinds.values())

    def described(self):
        return "%d events: %s" % (self.total(), ", ".join("%s %d" % kind for kind in self.kinds.most_common(6)))


MENU_ROLES = {"popup menu", "menu"}


def menu_objects(nodes):
    """The open menus and everything in them, as a reader walks them."""
    inside = []
    depth = None
    for node in nodes:
        if depth is not None and node.depth <= depth:
            depth = None
        if depth is None and node.role in MENU_ROLES and node.showing():
            depth = node.depth
        if depth is not None:
            inside.append(node)
    return inside


def unnamed_in_menus(nodes):
    """Shown objects of the open menus a reader could not name (a separator
    says what it is by its role)."""
    return [n for n in menu_objects(nodes) if n.showing() and not n.name.strip() and n.role != "separator"]


def key(name):
    """A key pressed on the X server, to whichever window has the keyboard."""
    subprocess.run(["xdotool", "key", name], check=True)


def shown_windows(pid, title, desktop=False):
    """`pid`'s shown windows called `title`: with `desktop`, only the
    wallpaper's desktop windows, otherwise none of them. xdotool's name match
    also takes in the desktop windows ("Halcyonite desktop"), and a close
    request sent to one of those takes the wallpaper off that screen."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "^%s$" % title],
                           capture_output=True, text=True).stdout.split()
    kept = []
    for window in found:
        kind = subprocess.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"], capture_output=True,
                              text=True).stdout
        if ("_NET_WM_WINDOW_TYPE_DESKTOP" in kind) == desktop:
            kept.append(window)
    return kept


def focus_window(pid, title):
    """Gives the keyboard to `pid`'s shown window called `title`."""
    found = shown_windows(pid, title)
    if not found:
        raise AssertionError("no shown window %r" % title)
    subprocess.run(["xdotool", "windowraise", found[0]], check=False)
    subprocess.run(["xdotool", "windowfocus", found[0]], check=True)
    return found[0]


def unanswered(pid, accessible):
    """Why a read of `accessible` (an object of process `pid`) may give
    nothing, as a line for a failed run's log: the read's own error, the
    process's scheduler state and CPU time, and the machine's memory
    stall."""
    if accessible is None:
        read = "no window on the bus"
    else:
        try:
            accessible.getRoleName()
            read = "its window answers"
        except Exception as error:  # what libatspi said: a timeout, a gone object
            read = "reading its window: %s" % error
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = os.sysconf("SC_CLK_TCK")
        process = "process state %s, %.1f s of CPU" % (fields[0], (int(fields[11]) + int(fields[12])) / ticks)
    except (OSError, IndexError, ValueError):
        process = "process gone"
    try:
        with open("/proc/pressure/memory") as f:
            pressure = "memory stall: " + "; ".join(line.strip() for line in f)
    except OSError:
        pressure = "no memory stall figures"
    return "%s; %s; %s%s" % (read, process, pressure, main_thread_stack(pid))


def main_thread_stack(pid):
    """The top of process `pid`'s main thread's stack, from gdb, as lines to
    append to a failed run's log; empty where gdb is not installed."""
    if not shutil.which("gdb"):
        return ""
    try:
        traced = subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply 1 bt 20"],
                                capture_output=True, text=True, timeout=120)
    except subprocess.TimeoutExpired:
        return "\n(gdb did not finish)"
    frames = [line for line in traced.stdout.splitlines() if line.startswith("#")]
    return "\nthe main thread:\n" + "\n".join(frames)


def described(nodes):
    return ", ".join("%s at depth %d" % (n.role, n.depth) for n in nodes[:8])


def stop(app, launcher):
    """Stops the application and the bus's launcher; gives the application's
    output."""
    output = app.output()
    app.stop()
    launcher.terminate()
    launcher.wait()
    return output


def report(table, output):
    """Prints the table, and the application's output after a failure; gives
    the script's exit status."""
    table.print()
    if table.failed():
        print("--- the application's output ---\n" + output)
        return 1
    return 0


class Table:
    def __init__(self):
        self.rows = []

    def check(self, what, ok, seen=""):
        self.rows.append((what, bool(ok), seen))
        return ok

    def print(self):
        width = max(len(what) for what, _, _ in self.rows)
        for what, ok, seen in self.rows:
            print("%-4s %-*s  %s" % ("ok" if ok else "FAIL", width, what, seen))

    def failed(self):
        return [row for row in self.rows if not row[1]]


def main():
    session = open_session(__doc__)
    if isinstance(session, int):
        return session
    launcher, app = session
    import pyatspi
    table = Table()
    try:
        def application():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                candidate = desktop.getChildAtIndex(i)
                if candidate is not None and candidate.get_process_id() == app.process.pid:
                    return candidate
            return None

        def frame():
            return main_window(app.process.pid)

        wait_until(frame, "the main window on the accessibility bus")
        events = EventCount()

        # The theme's panel fades in after the window comes up. A busy start
        # may leave a read unanswered: the window is looked up afresh on
        # each try and a failed lookup is one more try.
        def controls():
            try:
                found = frame()
            except Exception:  # no reply within libatspi's limit
                return None
            nodes = tree(found) if found is not None else []
            return (found, nodes) if find(nodes, "Next") and theme_card(nodes, THEMES[-1]) and any(
                n.role == "slider" for n in nodes) else None

        try:
            window, nodes = wait_until(controls, "the view's controls on the bus")
        except AssertionError:
            try:
                found = frame()
            except Exception:
                found = None
            nodes = tree(found) if found is not None else []
            print("tree: %d objects, %d unnamed filler/unknown, %d named" % (
                len(nodes), len(unnamed_fillers(nodes)), len([n for n in nodes if n.name])))
            print(unanswered(app.process.pid, found))
            raise

        # --- What the tree shows ---
        for tab in ("Wallpapers", "Folder Icons", "Saved Scenes"):
            node = find(nodes, tab)
            table.check("page tab %r" % tab, node and node.role == "page tab", node and node.role)
        wallpapers = find(nodes, "Wallpapers")
        table.check("the shown page's tab is selected", wallpapers and wallpapers.has_state(pyatspi.STATE_SELECTED))
        for name, roles in (("Light appearance", {"check box", "toggle button"}), ("Settings", BUTTON_ROLES),
                            ("Stop wallpaper", BUTTON_ROLES)):
            node = find(nodes, name)
            table.check("top bar %r" % name, node and node.role in roles, node and node.role)
        for theme in THEMES:
            card = theme_card(nodes, theme)
            table.check("theme card %r" % theme, card, card and "%s %r" % (card.role, card.name))
        guide = find(nodes, "Getting Started", {"dialog"})
        table.check("the guide", guide, guide and guide.role)
        for name in ("Set Pure Black Wallpaper", "Skip", "Next"):
            node = find(nodes, name, BUTTON_ROLES)
            table.check("guide button %r" % name, node, node and node.role)
        slider = next((n for n in nodes if n.role == "slider" and n.name), None)
        if table.check("a panel slider", slider, slider and slider.name):
            value = slider.accessible.queryValue()
            lowest, highest, current = value.minimumValue, value.maximumValue, value.currentValue
            table.check("its value within its bounds", lowest < highest and lowest <= current <= highest,
                        "%g in [%g, %g]" % (current, lowest, highest))
            field = find(nodes, slider.name.replace(" scale", " value"), {"text"}, showing=False)
            if table.check("its field", field):
                text = field.accessible.queryText()
                shown = text.getText(0, text.characterCount)
                table.check("its value as its field shows it", abs(float(shown) - current) < 0.01 * (highest - lowest),
                            "%r" % shown)
        menubar = find(nodes, "Menu bar", {"menu bar"})
        if table.check("the menu bar", menubar):
            titles = [menubar.accessible.getChildAtIndex(i).name for i in range(menubar.accessible.childCount)]
            for menu in ("Halcyonite", "Controls", "Window"):
                table.check("menu %r" % menu, menu in titles, ", ".join(titles))
        fillers = unnamed_fillers(nodes)
        shown_fillers = [n for n in fillers if n.showing()]
        table.check("no unnamed filler or unknown object shown", not shown_fillers,
                    "%d in the tree, %d shown, of %d objects" % (len(fillers), len(shown_fillers), len(nodes)))
        print("tree: %d objects, %d unnamed filler/unknown (%d shown)" % (len(nodes), len(fillers),
                                                                            len(shown_fillers)))
        # An alert with nothing to say is not in the tree.
        silent = [n for n in nodes if n.role == "alert" and not n.name.strip()]
        table.check("no alert without words in the tree", not silent, described(silent))

        # --- What the actions do ---
        title_before = [n.name for n in nodes if n.role == "label" and n.showing()]
        press(find(nodes, "Next", BUTTON_ROLES))
        stepped = wait_until(lambda: (lambda t: t if find(t, "Back", BUTTON_ROLES) else None)(tree(window)),
                             "the guide's second step")
        table.check("Next steps the guide", find(stepped, "Back", BUTTON_ROLES) and
                    [n.name for n in stepped if n.role == "label" and n.showing()] != title_before)
        press(find(stepped, "Skip", BUTTON_ROLES))
        wait_until(lambda: not find(tree(window), "Getting Started", {"dialog"}), "the guide to close")
        table.check("Skip ends the guide", True)

        desktop = wait_until(lambda: desktop_window(app.process.pid), "the desktop window")
        # The current theme's look, over a few of its frames.
        before = [wait_until(lambda: picture(desktop), "a desktop picture") for _ in range(4)]
        spread = max(distance(a, b) for a in before for b in before)
        nodes = tree(window)
        chosen = theme_card(nodes, "Neon Wireframe")
        table.check("the card has an action", chosen.accessible.queryAction().nActions > 0)
        press(chosen)
        stored = wait_until(lambda: app.stored("selected_theme_raw_value") == "neon", "the stored theme")
        table.check("activating its card stores the theme", stored, app.stored("selected_theme_raw_value"))
        changed = wait_until(lambda: (lambda p: p if p and min(distance(p, b) for b in before) > max(0.02, 2 * spread)
                                      else None)(picture(desktop)), "the desktop's new picture")
        table.check("and the desktop shows it", changed,
                    "%.2f of the picture changed (frames differed by %.2f)" % (min(distance(changed, b) for b in
                                                                                   before), spread))
        card = wait_until(lambda: (lambda c: c if c and c.has_state(pyatspi.STATE_CHECKED) else None)(
            theme_card(tree(window), "Neon Wireframe")), "the chosen card checked")
        table.check("the chosen card reads as checked", card)

        # Stopped, the wallpaper leaves the machine to the window.
        press(find(tree(window), "Stop wallpaper", BUTTON_ROLES))
        wait_until(lambda: find(tree(window), "Start wallpaper", BUTTON_ROLES), "the wallpaper to stop")
        table.check("the power button stops the wallpaper", True)

        # What a theme choice tells a screen reader: the rows that changed,
        # not a flood it would read for a minute. Every choice from three
        # starting themes whose panels differ most (the weather's folded
        # sections, the ticker's bands, the contour's autopilot and rows);
        # each choice counted from its press until the bus is quiet.
        cards = {theme: theme_card(tree(window), theme) for theme in THEMES}
        choices = []
        events.start()
        for start in ("Weather", "Ticker", "Contour"):
            for theme in THEMES:
                if theme == start:
                    continue
                for chosen in (start, theme):
                    if chosen == theme:
                        events.settle(quiet=1.0)
                        events.reset()
                    events.press(cards[chosen])
                    wait_until(lambda: app.stored("selected_theme_raw_value") == STORED_THEMES[chosen],
                               "%s stored" % chosen)
                events.settle(quiet=1.5)
                choices.append(("%s to %s" % (start, theme), events.total(), events.from_menus, events.described()))
        events.stop()
        for what, _, _, kinds in choices:
            print("%-32s %s" % (what, kinds))
        # The menu bar updates the rows that changed where they stand: a
        # theme choice moves one mark in the Theme menu and nothing else.
        menus = [c for c in choices if c[2] > 20]
        table.check("every theme choice sends at most 20 events from the menus", not menus,
                    "; ".join("%s %d" % (c[0], c[2]) for c in menus[:6]) or "at most %d" % max(c[2] for c in choices))
        # The panel swap: the new theme's controls appear (each shown and
        # named); the old section leaves as one card, not control by control
        # as it is torn down.
        floods = [c for c in choices if c[1] >= 300]
        most = max(choices, key=lambda c: c[1])
        table.check("every theme choice sends fewer than 300 events (%d choices)" % len(choices), not floods,
                    "; ".join("%s %d" % (c[0], c[1]) for c in floods[:8]) or "at most %d (%s)" % (most[1], most[0]))
        press(cards["Contour"])
        wait_until(lambda: app.stored("selected_theme_raw_value") == "contour", "the stored theme")

        events.start()
        press(find(tree(window), "Saved Scenes"))
        # Both pages keep the theme bar and cards; below them the scene
        # library, made for its page, shows in place of the theme's panel.
        switched = wait_until(lambda: (lambda t: t if selected(find(t, "Saved Scenes"))
                                       and not selected(find(t, "Wallpapers")) and find(t, "Scene Library")
                                       and not find(t, "Contour Parameters") else None)(tree(window)),
                              "the Saved Scenes page in place of the Wallpapers page")
        table.check("activating a page tab switches the page", switched)
        events.settle()
        events.stop()
        print("a page switch: " + events.described())

        # --- A page not shown is not in the tree ---
        # The Wallpapers page (theme icons, cards, the theme's sections) was
        # kept, hidden, under the other pages: 34 of its theme controls and
        # a hundred more objects on the Folder Icons page. What is hidden
        # there now is the shown page's own (a folder's Retry).
        def hidden_page_objects(what, nodes):
            hidden = [n for n in nodes if not n.showing()]
            wallpapers = [n for n in nodes if n.role in BUTTON_ROLES and (n.name in THEMES or n.name == "Reset This Mode")]
            table.check("%s: no hidden page's objects in the tree" % what, not wallpapers,
                        "%d theme controls; %d of %d objects not shown (%s)" % (
                            len(wallpapers), len(hidden), len(nodes), ", ".join(
                                "%d %s" % (c, r) for r, c in collections.Counter(n.role for n in hidden).most_common(6))))

        # --- Every page, panel and sheet: no control a reader cannot name ---
        def page_named(what, ready):
            shown = wait_until(lambda: (lambda t: t if ready(t) else None)(tree(window)), what)
            unnamed = unnamed_controls(shown)
            table.check("%s: every shown control named" % what, not unnamed, described(unnamed) or
                        "%d controls" % len([n for n in shown if n.role in INTERACTIVE_ROLES and n.showing()]))
            # Judged once the page has come to rest: two readings in a row
            # place the same controls in the same places.
            # Something that moves for ever is judged where it last was.
            readings = [None, None]

            def at_rest():
                listed = reading_list(tree(window))
                key = [(n.role, n.name, box) for n, box in listed]
                still, readings[0], readings[1] = key == readings[0], key, listed
                return listed if still else None
            try:
                listed = wait_until(at_rest, "%s to come to rest" % what, patience=30.0)
            except AssertionError:
                listed = readings[1]
            faults = reading_order_faults(listed)
            table.check("%s: the reader's order is the reading order" % what, not faults,
                        "; ".join(faults[:4]) or "%d controls" % len(listed))
            return shown

        page_named("the Saved Scenes page", lambda t: find(t, "Scene Library"))
        press(find(tree(window), "Folder Icons"))
        folders = page_named("the Folder Icons page", lambda t: selected(find(t, "Folder Icons")))
        hidden_page_objects("the Folder Icons page", folders)
        # No card waits for a picture here (no download server): a card's
        # spinner, hidden, is not in the tree ("In progress" on every card).
        spinners = [n for n in folders if n.role == "animation" and not n.showing()]
        table.check("the Folder Icons page: no hidden spinner in the tree", not spinners,
                    "%d hidden %s" % (len(spinners), ", ".join(sorted({repr(n.name) for n in spinners}))))
        press(find(tree(window), "Wallpapers"))
        for theme, panel in (("Ticker", "Ticker Bands"), ("Garden", "Garden Board"), ("Math", "Math Parameters"),
                             ("DNA", "DNA Parameters")):
            wait_until(lambda: selected(find(tree(window), "Wallpapers")), "the Wallpapers page")
            # A press whose reply is lost on a slow run (a sanitized build
            # under the whole suite) is pressed again: choosing a theme
            # twice is choosing it once.
            card_pressed = [0.0]

            def chosen(t, theme=theme, panel=panel):
                if find(t, panel, showing=False):
                    return True
                card = theme_card(t, theme)
                if card and time.monotonic() - card_pressed[0] > 20.0:
                    press(card)
                    card_pressed[0] = time.monotonic()
                return False
            page_named("the %s panel" % theme, chosen)
        press(find(tree(window), "Settings", BUTTON_ROLES))
        # The settings page is taller than the window: its last buttons are
        # below the fold, where a screen reader still reaches them.
        settings = page_named("the settings", lambda t: find(t, "Send Feedback", BUTTON_ROLES, showing=False))
        hidden_page_objects("the settings", settings)
        press(find(settings, "Send Feedback", BUTTON_ROLES, showing=False))
        feedback = page_named("the feedback sheet", lambda t: find(t, "Send Feedback", {"dialog"}))
        press(find(feedback, "Close", BUTTON_ROLES))
        wait_until(lambda: not find(tree(window), "Send Feedback", {"dialog"}), "the feedback sheet to close")
        press(find(tree(window), "Settings", BUTTON_ROLES))
        reset = wait_until(lambda: find(tree(window), "Reset This Mode", BUTTON_ROLES, showing=False),
                           "the theme's panel")
        press(reset)
        sheet = page_named("the reset card", lambda t: find(t, "Cancel", BUTTON_ROLES))
        press(find(sheet, "Cancel", BUTTON_ROLES))
        wait_until(lambda: not find(tree(window), "Cancel", BUTTON_ROLES), "the reset card to close")
        table.check("its Cancel closes the reset card", True)

        # --- The menu bar's menus, opened and picked from as a reader does ---
        def title(name):
            return wait_until(lambda: find(tree(window), name, {"menu item"}), "the menu title %r" % name)

        def rows_when(ready, what):
            return wait_until(lambda: (lambda r: r if ready(r) else None)(menu_rows(tree(window))), what)

        for name in ("Halcyonite", "Controls", "Window"):
            actions = action_names(title(name))
            table.check("menu title %r has an action" % name, actions, ", ".join(actions))
        press(title("Window"))
        rows = rows_when(lambda r: "About Halcyonite" in r, "the Window menu's rows")
        for name in ("Minimize", "Raise All Windows", "Halcyonite", "Check for Updates\u2026", "About Halcyonite"):
            row = rows.get(name)
            table.check("Window menu row %r, with an action" % name, row and action_names(row),
                        row and ", ".join(action_names(row)))
        unnamed = [n for n in rows.values() if not n.name.strip()]
        table.check("every row of the open menu named", not unnamed and "" not in rows, described(unnamed))
        unnamed = unnamed_in_menus(tree(window))
        table.check("nothing unnamed shown in the open Window menu", not unnamed, described(unnamed))
        # Another title's action goes to its menu, as a click on it does.
        press(title("Controls"))
        press(rows_when(lambda r: "Appearance" in r, "the Controls menu's rows")["Appearance"])
        press(rows_when(lambda r: "Theme" in r, "the Controls menu's rows")["Theme"])
        themes = rows_when(lambda r: all(t in r for t in THEMES), "the Theme submenu's rows")
        nodes = tree(window)
        unnamed = unnamed_in_menus(nodes)
        table.check("nothing unnamed shown in the open Controls > Theme menus", not unnamed, described(unnamed))
        opened = [n for n in nodes if n.role in MENU_ROLES and n.showing()]
        table.check("each open menu named", opened and all(n.name for n in opened),
                    ", ".join("%s %r" % (n.role, n.name) for n in opened))
        controls = rows_when(lambda r: "Theme" in r, "the Controls menu's rows")
        submenu = controls["Theme"]
        table.check("a submenu's row says it opens a submenu", submenu.accessible.description == "Submenu",
                    repr(submenu.accessible.description))
        # What a widget menu's rows offer over Qt's bridge: a submenu's row
        # "ShowMenu", a command's "Press" with the key the row shows as its
        # key binding (the pause row's the global pause key, which it shows),
        # in the "mnemonic;path;accelerator" form a reader takes the key
        # from: the accelerator in the third field, as GTK writes one.
        for name in ("Appearance", "Theme"):
            actions = action_names(controls[name]) if name in controls else []
            table.check("the %r row's action shows its submenu" % name, "ShowMenu" in actions, ", ".join(actions))
        autopilot = next((n for n in ("Enable Autopilot", "Disable Autopilot") if n in controls), None)
        pause = next((n for n in ("Pause", "Start") if n in controls), None)
        for name, shown in ((pause, ";;<Control><Alt><Shift>p"), (autopilot, ";;<Control><Shift>a")):
            bound = key_binding(controls.get(name))
            table.check("the %r row's key binding is %s" % (name, shown), bound == shown, repr(bound))
        # A choice reads by its name, checkable, the current one checked.
        choice_rows = [themes[t] for t in THEMES]
        checked = [n.name for n in choice_rows if n.has_state(pyatspi.STATE_CHECKED)]
        table.check("Theme rows named by the theme alone", [n.name for n in choice_rows] == THEMES,
                    ", ".join(repr(n.name) for n in choice_rows[:3]))
        # Qt 6.4's bridge has no check menu item and never says
        # "checkable": a choice is a radio button, which a reader knows can
        # be checked, and says whether it is.
        table.check("Theme rows are checkable (radio buttons)", all(n.role == "radio button" for n in choice_rows),
                    "%d of %d: %s" % (len([n for n in choice_rows if n.role == "radio button"]), len(choice_rows),
                                      ", ".join(sorted({n.role for n in choice_rows}))))
        current = [t for t in THEMES if (lambda c: c and c.has_state(pyatspi.STATE_CHECKED))(theme_card(nodes, t))]
        table.check("the current Theme row checked, the others not", checked == current,
                    "checked: %s, the current card: %s" % (checked, current))
        choices = rows_when(lambda r: "Light" in r and "Dark" in r, "the Appearance submenu's rows")
        # The choice not current, so that picking it changes the window.
        other = next(name for name in ("Light", "Dark") if not choices[name].has_state(pyatspi.STATE_CHECKED))
        press(choices[other])
        stored = wait_until(lambda: app.stored("ui_appearance_mode") == other.lower(), "the stored appearance")
        table.check("picking %r in Controls > Appearance stores it" % other, stored, app.stored("ui_appearance_mode"))
        switch = wait_until(lambda: (lambda n: n if n and n.has_state(pyatspi.STATE_CHECKED) == (other == "Light")
                                     else None)(find(tree(window), "Light appearance")), "the appearance switch")
        table.check("and the window's appearance switch follows", switch)
        # Picking closed the menus: opened again, the rows read the new choice.
        press(title("Controls"))
        press(rows_when(lambda r: "Appearance" in r, "the Controls menu's rows")["Appearance"])
        choices = rows_when(lambda r: "Light" in r and "Dark" in r and r[other].has_state(pyatspi.STATE_CHECKED),
                            "the Appearance rows' marks")
        table.check("and its row reads checked, the other not",
                    not choices["Light" if other == "Dark" else "Dark"].has_state(pyatspi.STATE_CHECKED))

        # --- The menu bar from the keyboard: F10 opens the first menu, the
        # arrows walk on to the next, Escape closes it ---
        focus_window(app.process.pid, "Halcyonite")
        wait_until(lambda: window.getState().contains(pyatspi.STATE_ACTIVE), "the main window to have the keyboard",
                   patience=20.0)
        # The menus the rows above were picked from close first.
        for _ in range(3):
            key("Escape")
        wait_until(lambda: not menu_rows(tree(window)), "the menus to close", patience=20.0)
        key("F10")
        opened = wait_until(lambda: (lambda r: r if "Quit Halcyonite" in r else None)(menu_rows(tree(window))),
                            "the first menu after F10", patience=20.0)
        table.check("F10 opens the first menu", opened, ", ".join(opened))
        key("Right")
        walked = wait_until(lambda: (lambda r: r if "Appearance" in r and "Quit Halcyonite" not in r else None)(
            menu_rows(tree(window))), "the next menu after Right", patience=20.0)
        table.check("Right walks on to the next menu", walked, ", ".join(walked))
        key("Escape")
        key("Escape")
        wait_until(lambda: not menu_rows(tree(window)), "the menus to close", patience=20.0)
        table.check("Escape closes them", True)

        # --- Rows that open something: their press still answers at once ---
        for row_name, shown in (("About Halcyonite", "About Halcyonite"), ("Check for Updates\u2026", None)):
            press(title("Window"))
            rows = rows_when(lambda r: row_name in r, "the Window menu's rows")
            started = len(ACTION_REPLIES)
            press(rows[row_name])
            what, seconds, replied = ACTION_REPLIES[started]
            table.check("Window > %s answers within %g s" % (row_name, REPLY_PATIENCE),
                        replied and seconds < REPLY_PATIENCE, "%.2f s" % seconds)
            if shown:
                # The dialog opens after the answer, in a window of its own.
                def dialog():
                    found = application()
                    for i in range(found.childCount if found else 0):
                        child = found.getChildAtIndex(i)
                        if child is not None and child.name == shown and child.getState().contains(
                                pyatspi.STATE_SHOWING):
                            return child
                    return None
                box = wait_until(dialog, "the %s dialog" % shown)
                table.check("and then opens %r" % shown, box)
                # Its picture and the row of its button say what they are.
                inside = wait_until(lambda: (lambda t: t if find(t, "OK", BUTTON_ROLES) else None)(tree(box)),
                                    "the %s dialog's button" % shown)
                unnamed = [n for n in inside[1:] if not n.name.strip() and n.showing()]
                table.check("%r has no unnamed object" % shown, not unnamed, described(unnamed))
                ok = find(tree(box), "OK", BUTTON_ROLES)
                if ok:
                    press(ok)
                wait_until(lambda: not dialog(), "the %s dialog to close" % shown)

        slow, seen = slow_replies()
        table.check("every press answered within %g s" % REPLY_PATIENCE, not slow, "; ".join(slow[:4]) or seen)

    except AssertionError as error:
        table.check(str(error), False)
    finally:
        output = stop(app, launcher)
    return report(table, output)


if __name__ == "__main__":
    sys.exit(run_in_private_session(main))
