#!/usr/bin/python3
"""Every slider and dial of every theme's panel, as a screen reader uses it.

A sibling of accessibility_tree_test.py, on the same footing (and its
helpers): a private D-Bus session with a private home, the accessibility
bus, the real binary on a fresh home, read from outside the process through
AT-SPI (pyatspi); keys are typed into the main window through XTEST
(accessibility_sheets_test's keyboard). The wallpaper is stopped first, to
leave the machine to the window. For each of the seventeen themes in turn,
chosen through its card (whose press over the bus answers within
libatspi's 0.8 s, before the theme switch), a table row per check of each
slider and dial of its panel, those below the window's fold and in its
folded sections (opened first) too:
  - it takes the keyboard's focus (Component.grabFocus), which scrolls it
    into view;
  - its Value interface reads bounds with minimum < maximum and a current
    value inside them;
  - a value set through the Value interface reads back;
  - the reader's Increase action moves it one step (its minimum
    increment) up;
  - Home typed takes it to its minimum, and Up one step from there;
  - its value is said once, with its unit: Qt 6.4's bridge gives the Value
    interface no text, and a reader says the description after the number,
    so the description is the unit in words (those named in UNITS), and
    nothing for every other one (never the number again);
and for one control of each kind on each panel (a row's scale, a fader, a
dial), named in STORED with the setting it shows, that the value set over
the bus and the one Home set reach that setting in the settings file (read
with plistlib: the current theme's configuration is JSON text inside it).

    /usr/bin/python3 accessibility_values_test.py BINARY

Prints a table of the checks, and a table of the whole window's tree read
on each panel, timed against Contour's (for the eye: timings are not
checked here; bench/ui/panel_main_thread.py holds the goal); exits 1 on any
failure.
"""

import json
import math
import os
import plistlib
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from accessibility_sheets_test import Keyboard  # noqa: E402
from accessibility_start import choose_theme, ready_window  # noqa: E402
from accessibility_tree_test import (ACTION_REPLIES, BUTTON_ROLES, THEMES, Table, find, press, report,  # noqa: E402
                                     open_session, run_in_private_session, stop, theme_card, tree,
                                     wait_until)

RANGE_ROLES = {"slider", "dial"}
# The settings file is rewritten half a second after a change; a loaded
# machine may take longer.
STORE_PATIENCE = 20.0
# What a value set over the bus or a key may take to show.
MOVE_PATIENCE = 10.0
# How long libatspi waits for the reply to a call before it gives up on it
# (its method call timeout): a screen reader's press of a theme card must
# be answered within it, the theme switch following the answer.
LIBATSPI_PATIENCE = 0.8

# The current theme's configuration, kept as JSON text in the settings file.
PAYLOAD = "runtime_scene_payload_v1"


def degrees_as_radians(value):
    return math.radians(value)


def same(value):
    return value


# The buttons that open a panel's folded sections, whose sliders a reader
# reaches once open.
FOLDED = {
    "Weather": ["Open Rain", "Open Snow", "Open Clouds", "Open Lightning", "Open Sun"],
}

# For one control of each kind on each panel: the setting it shows, as the
# path into the stored configuration, and how a value a reader hears is
# stored there.
STORED = {
    ("Custom Video", "Playback Speed scale"): ("numbers/videoPlaybackSpeed", same),
    ("Weather", "Wind Speed"): ("numbers/weatherSharedWindSpeed", same),
    ("Weather", "Direction"): ("numbers/weatherSharedWindDirection", same),
    ("Weather", "Drop Length scale"): ("numbers/rainDropLength", same),
    # The first band is the one selected at start.
    ("Ticker", "Height scale"): ("strings/tickerBands/0/height", same),
    ("Garden", "Breeze Power scale"): ("numbers/gardenBreezePower", same),
    ("Space", "Star Density scale"): ("numbers/spaceStarDensity", same),
    ("Liquid Glass", "Refraction scale"): ("numbers/liquidGlassRefraction", same),
    ("Contour", "Line Density scale"): ("numbers/contourLineDensity", same),
    ("Magnetic Field", "Filings Density scale"): ("numbers/magneticFilingDensity", same),
    ("Math", "a scale"): ("numbers/mathA", same),
    # The first helix is the one selected at start.
    ("DNA", "Rotation"): ("strings/helixInstances/0/rotation", degrees_as_radians),
    ("DNA", "Camera Distance scale"): ("numbers/helixDistanceToCamera", same),
    ("ASCII Field", "Density scale"): ("numbers/asciiDensity", same),
    ("Glyph Swarm", "Density scale"): ("numbers/glyphDensity", same),
    ("Smoke", "Cloud Coverage scale"): ("numbers/smokeCoverage", same),
    ("Tide", "Wave Amplitude scale"): ("numbers/tideWaveAmplitude", same),
    ("Pulse Rings", "Ring Density scale"): ("numbers/pulseDensity", same),
    ("Neon Wireframe", "Glow Intensity scale"): ("numbers/neonGlowIntensity", same),
    ("Net", "Line Thickness scale"): ("numbers/netLineThickness", same),
}


# Controls whose value has a unit, with the unit a reader hears after the
# number, in words.
UNITS = {
    ("Weather", "Amount scale"): "percent",
    ("Weather", "Direction"): "degrees",
    ("DNA", "Rotation"): "degrees",
    ("Tide", "Base Period scale"): "seconds",
    ("Tide", "Period Offset scale"): "seconds",
    ("Neon Wireframe", "Font Size scale"): "points",
    ("Neon Wireframe", "Angle scale"): "radians",
    ("Custom Video", "Playback Speed scale"): "times",
}


def value_text(node):
    return node.accessible.description or ""


def print_walks(walks):
    """The tree read on each panel: objects, seconds, and seconds per object
    against Contour's."""
    if not walks:
        return
    count, seconds = walks.get("Contour", (0, 0.0))
    per_object = seconds / count if count else 0.0
    print("panel            objects  walk s  per object x Contour")
    for theme, (count, seconds) in walks.items():
        ratio = "%.1f" % (seconds / count / per_object) if count and per_object else "-"
        print("%-16s %7d %7.2f  %s" % (theme, count, seconds, ratio))


def numbers(value, path=""):
    """Every number of a property list, by its path (dictionary keys and list
    indices joined with '/'); truth values are left out. Text and data that
    hold a JSON object or list (the theme's configuration, the list of
    helices inside it) are read as such."""
    if isinstance(value, (bytes, str)):
        try:
            decoded = json.loads(value)
        except ValueError:
            return {}
        return numbers(decoded, path) if isinstance(decoded, (dict, list)) else {}
    found = {}
    if isinstance(value, dict):
        for key, item in value.items():
            found.update(numbers(item, path + "/" + str(key)))
    elif isinstance(value, list):
        for index, item in enumerate(value):
            found.update(numbers(item, "%s/%d" % (path, index)))
    elif isinstance(value, (int, float)) and not isinstance(value, bool):
        found[path] = float(value)
    return found


def stored_number(app, path):
    """The number stored at `path` in the theme's configuration; None while
    the file is being written or holds none there."""
    try:
        with open(app.settings_file(), "rb") as f:
            found = numbers(plistlib.load(f).get(PAYLOAD))
    except (OSError, ValueError):
        return None
    return found.get("/" + path)


def value_of(node):
    return node.accessible.queryValue()


def action_index(node, name):
    action = node.accessible.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == name:
            return action, i
    return action, None


def range_controls(nodes):
    """The sliders and dials of the panel shown, those scrolled out of the
    window's view among them (a reader reaches them all: the page follows
    the keyboard's focus); a hidden panel's controls are not in the tree."""
    return [n for n in nodes if n.role in RANGE_ROLES]


def target_for(low, high, current):
    """A value inside the bounds, away from the current one, on a round
    number (whole for a wide range, hundredths for a narrow one)."""
    span = high - low
    for share in (0.25, 0.75, 0.5):
        wanted = low + share * span
        wanted = round(wanted) if span >= 4 else round(wanted, 2)
        if low < wanted < high and abs(wanted - current) > 0.05 * span:
            return wanted
    return low + 0.5 * span


def key(name):
    """A key typed to whichever window has the keyboard; what it does is
    waited for where it shows."""
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True, timeout=30)


def settled(node, expected, tolerance):
    """Waits for the control to read `expected`; gives what it reads then."""
    try:
        wait_until(lambda: abs(value_of(node).currentValue - expected) <= tolerance, "%g" % expected,
                   patience=MOVE_PATIENCE)
    except AssertionError:
        pass
    return value_of(node).currentValue


def main():
    session = open_session(__doc__)
    if isinstance(session, int):
        return session
    launcher, app = session
    import pyatspi
    table = Table()
    keyboard = Keyboard(app.process.pid)
    checked_controls = 0
    stored_seen = set()
    units_seen = set()
    walks = {}
    try:
        window = ready_window(app)

        for theme in THEMES:
            started = time.monotonic()
            # The card's press, timed as a reader waits for its answer (the
            # current theme's card too: pressing it chooses it again).
            first = len(ACTION_REPLIES)
            press(wait_until(lambda: theme_card(tree(window), theme), "the %s card" % theme))
            _, seconds, replied = ACTION_REPLIES[first]
            table.check("%s: its card's press answers within libatspi's %g s" % (theme, LIBATSPI_PATIENCE),
                        replied and seconds < LIBATSPI_PATIENCE,
                        "%.2f s" % seconds if replied else "no answer after %.2f s" % seconds)
            choose_theme(window, theme, pressed_at=time.monotonic())
            for name in FOLDED.get(theme, []):
                press(wait_until(lambda: find(tree(window), name, BUTTON_ROLES, showing=False), "%r" % name))
            # The panel has come once two readings a second apart list the
            # same sliders and dials (every theme's panel has some).
            readings = [None]

            def at_rest():
                time.sleep(1.0)
                key_now = [(n.role, n.name) for n in range_controls(tree(window))]
                still, readings[0] = key_now == readings[0], key_now
                return still and key_now
            # The run's own bound: on a busy machine one reading of the
            # Garden panel alone has taken longer than half a minute.
            wait_until(at_rest, "the %s panel to come to rest" % theme)
            walk_started = time.monotonic()
            walked = tree(window)
            walks[theme] = (len(walked), time.monotonic() - walk_started)
            controls = range_controls(walked)
            keyboard.focus()
            print("%s: %s" % (theme, ", ".join("%s %r" % (n.role, n.name) for n in controls) or "no slider or dial"))

            for node in controls:
                what = "%s: %s %r" % (theme, node.role, node.name)
                checked_controls += 1
                # A reader's move to it, as Tab's: the page scrolls it into
                # view, and the keys go to it.
                node.accessible.queryComponent().grabFocus()
                try:
                    wait_until(lambda: (lambda s: s.contains(pyatspi.STATE_FOCUSED) and s.contains(
                        pyatspi.STATE_SHOWING))(node.accessible.getState()), "the focus on it", patience=MOVE_PATIENCE)
                    focused = True
                except AssertionError:
                    focused = False
                table.check(what + " takes the keyboard's focus, in view", focused)
                value = value_of(node)
                low, high, now = value.minimumValue, value.maximumValue, value.currentValue
                step = value.minimumIncrement
                if not table.check(what + " has min < max and its value inside", low < high and low <= now <= high,
                                   "%g in [%g, %g]" % (now, low, high)):
                    continue
                tolerance = max(1e-4, 1e-3 * (high - low))
                stored = STORED.get((theme, node.name))
                if stored:
                    stored_seen.add((theme, node.name))

                def lands(expected, stored=stored, tolerance=tolerance):
                    """The stored value once it is `expected`, or the last
                    one seen after STORE_PATIENCE."""
                    path, form = stored
                    seen = [None]

                    def there():
                        seen[0] = stored_number(app, path)
                        return seen[0] is not None and abs(seen[0] - form(expected)) <= form(tolerance) + 1e-6
                    try:
                        wait_until(there, "%s stored" % path, patience=STORE_PATIENCE)
                    except AssertionError:
                        pass
                    return seen[0]

                def check_stored(how, expected, stored=stored, tolerance=tolerance):
                    kept = lands(expected)
                    table.check(what + " stores " + how,
                                kept is not None and abs(kept - stored[1](expected)) <= stored[1](tolerance) + 1e-6,
                                "%g: %s holds %s" % (expected, stored[0], kept))

                # A value set over the bus: read back, and stored.
                wanted = target_for(low, high, now)
                value.currentValue = wanted
                read = settled(node, wanted, tolerance)
                table.check(what + " takes a value set over the bus", abs(read - wanted) <= tolerance,
                            "set %g, reads %g" % (wanted, read))
                # What a reader says after the number: its unit, or nothing.
                unit = UNITS.get((theme, node.name), "")
                if unit:
                    units_seen.add((theme, node.name))
                table.check(what + (" says its unit, %r, after its value" % unit if unit else
                                    " says its value once (no description)"), value_text(node) == unit,
                            "%r, %r expected" % (value_text(node), unit))
                if stored:
                    check_stored("a value set over the bus", wanted)

                # The reader's Increase: one step up.
                action, increase = action_index(node, "increase")
                if table.check(what + " has Increase", increase is not None):
                    action.doAction(increase)
                    up = min(read + step, high)
                    stepped = settled(node, up, tolerance)
                    table.check(what + " steps up on Increase", abs(stepped - up) <= tolerance,
                                "%g after %g, step %g" % (stepped, read, step))

                # Keys on the focused control: Home to the minimum, Up a step.
                if not focused:
                    continue
                key("Home")
                homed = settled(node, low, tolerance)
                table.check(what + " goes to its minimum on Home", abs(homed - low) <= tolerance,
                            "reads %g, minimum %g" % (homed, low))
                if stored:
                    check_stored("the value Home set", low)
                key("Up")
                raised = settled(node, low + step, tolerance)
                table.check(what + " goes a step up on Up", abs(raised - (low + step)) <= tolerance,
                            "reads %g, step %g" % (raised, step))
            print("%s: %d controls in %.1f s" % (theme, len(controls), time.monotonic() - started))

        missing = [key for key in STORED if key not in stored_seen]
        table.check("each control named for the store check was on its panel", not missing,
                    "; ".join("%s: %r" % key for key in missing))
        missing = [key for key in UNITS if key not in units_seen]
        table.check("each control named for the unit check was on its panel", not missing,
                    "; ".join("%s: %r" % key for key in missing))
        table.check("sliders and dials found on the panels", checked_controls >= 17, "%d" % checked_controls)
    except AssertionError as error:
        table.check(str(error), False)
    finally:
        output = stop(app, launcher)
    print_walks(walks)
    return report(table, output)


if __name__ == "__main__":
    sys.exit(run_in_private_session(main))
