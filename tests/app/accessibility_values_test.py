#!/usr/bin/python3
"""Every slider and dial of every theme's panel, as a screen reader uses it.

Runs the real binary with the accessibility bus up (the helpers of
accessibility_tree_test.py, beside this file) and, for each of the
seventeen themes in turn, chosen through its card over AT-SPI, checks each
shown slider and dial of its panel from outside the process:
  - its Value interface reads bounds with minimum < maximum and a current
    value inside them;
  - a value set through the Value interface is read back and reaches the
    stored setting (the settings file, read with plistlib: one number in
    it changes to that value; a dial read in degrees may store radians);
  - the reader's Increase action moves it a step up;
  - with the keyboard's focus on it (Component.grabFocus), the Home key
    takes it to its minimum, and that reaches the stored setting too.

    /usr/bin/python3 accessibility_values_test.py BINARY

Prints a table of the checks; exits 1 on any failure.
"""

import math
import os
import plistlib
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from accessibility_tree_test import (App, BUTTON_ROLES, THEMES, Table, find, press, report,  # noqa: E402
                                     run_in_private_session, start_accessibility_bus, stop, theme_card, tree,
                                     wait_until)

RANGE_ROLES = {"slider", "dial"}
# A setting's write reaches the file after a short pause; a loaded machine
# may take longer.
STORE_PATIENCE = 20.0


def numbers(value, path=""):
    """Every number of a property list, by its path (dictionary keys and list
    indices joined with '/'); truth values are left out."""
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


def stored_numbers(app):
    try:
        with open(app.settings_file(), "rb") as f:
            return numbers(plistlib.load(f))
    except (OSError, plistlib.InvalidFileException, ValueError):
        return None  # being written


def stored_forms(value, role):
    """The numbers a control's `value` may be stored as: itself, and for a
    dial read in degrees the angle in radians within a turn about 0."""
    forms = [value]
    if role == "dial":
        forms += [math.radians(value), math.radians(value - 360.0)]
    return forms


def lands(app, before, value, role, tolerance):
    """The path of a stored number that changed from `before` to one of the
    forms of `value`; None while there is none."""
    now = stored_numbers(app)
    if now is None:
        return None
    for path, number in now.items():
        if before.get(path) is not None and abs(before[path] - number) < 1e-9:
            continue
        if any(abs(number - form) <= tolerance for form in stored_forms(value, role)):
            return path
    return None


def value_of(node):
    return node.accessible.queryValue()


def action_index(node, name):
    action = node.accessible.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == name:
            return action, i
    return action, None


def range_controls(nodes):
    return [n for n in nodes if n.role in RANGE_ROLES and n.showing()]


def focus_window(pid):
    """Gives the main window the X keyboard focus, so typed keys reach it
    (a test X server may run no window manager)."""
    found = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "^Halcyonite$"], capture_output=True,
                           text=True).stdout.split()
    for window in found:
        subprocess.run(["xdotool", "windowfocus", "--sync", window], capture_output=True, timeout=10)
    return bool(found)


def key(name):
    subprocess.run(["xdotool", "key", name], capture_output=True, timeout=10)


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


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if not os.environ.get("DISPLAY"):
        print("needs an X server (DISPLAY)")
        return 1
    launcher = start_accessibility_bus()
    import pyatspi  # after the bus is up: it connects as it loads

    app = App(sys.argv[1])
    table = Table()
    checked_controls = 0
    try:
        def frame():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                candidate = desktop.getChildAtIndex(i)
                if candidate is None or candidate.get_process_id() != app.process.pid:
                    continue
                for j in range(candidate.childCount):
                    child = candidate.getChildAtIndex(j)
                    if child is not None and child.name == "Halcyonite" and child.getRoleName() == "frame":
                        return child
            return None

        window = wait_until(frame, "the main window on the accessibility bus")
        nodes = wait_until(lambda: (lambda t: t if find(t, "Skip", BUTTON_ROLES) and theme_card(t, THEMES[-1])
                                    else None)(tree(window)), "the view and its guide on the bus")
        press(find(nodes, "Skip", BUTTON_ROLES))
        wait_until(lambda: not find(tree(window), "Getting Started", {"dialog"}), "the guide to close")

        for theme in THEMES:
            # A press whose reply is lost on a slow run is pressed again:
            # choosing a theme twice is choosing it once.
            pressed_at = [0.0]

            def current(t, theme=theme):
                card = theme_card(t, theme)
                if card and card.has_state(pyatspi.STATE_CHECKED):
                    return True
                if card and time.monotonic() - pressed_at[0] > 20.0:
                    press(card)
                    pressed_at[0] = time.monotonic()
                return False
            wait_until(lambda: current(tree(window)), "the %s card checked" % theme)
            # The panel has come once two readings a second apart list the
            # same sliders and dials.
            readings = [None]

            def at_rest():
                time.sleep(1.0)
                key_now = [(n.role, n.name) for n in range_controls(tree(window))]
                still, readings[0] = key_now == readings[0], key_now
                return still
            wait_until(at_rest, "the %s panel to come to rest" % theme, patience=30.0)
            controls = range_controls(tree(window))
            print("%s: %s" % (theme, ", ".join("%s %r" % (n.role, n.name) for n in controls) or "no slider or dial"))

            for position in range(len(controls)):
                # Read afresh: a write may rebuild a panel's rows.
                node = range_controls(tree(window))[position]
                what = "%s: %s %r" % (theme, node.role, node.name)
                checked_controls += 1
                value = value_of(node)
                low, high, now = value.minimumValue, value.maximumValue, value.currentValue
                if not table.check(what + " has min < max and its value inside", low < high and low <= now <= high,
                                   "%g in [%g, %g]" % (now, low, high)):
                    continue
                tolerance = max(1e-4, 1e-3 * (high - low))

                # A value set over the bus: read back, and stored.
                before = stored_numbers(app) or {}
                wanted = target_for(low, high, now)
                value.currentValue = wanted
                try:
                    path = wait_until(lambda: lands(app, before, wanted, node.role, tolerance),
                                      "%g stored" % wanted, patience=STORE_PATIENCE)
                except AssertionError:
                    path = None
                read = value_of(node).currentValue
                table.check(what + " takes a value set over the bus", abs(read - wanted) <= tolerance,
                            "set %g, reads %g" % (wanted, read))
                table.check(what + " stores a value set over the bus", path, "%g at %s" % (wanted, path))

                # The reader's Increase: a step up.
                action, increase = action_index(node, "increase")
                if table.check(what + " has Increase", increase is not None):
                    action.doAction(increase)
                    try:
                        wait_until(lambda: value_of(node).currentValue > wanted + 1e-9, "a step up", patience=10.0)
                    except AssertionError:
                        pass
                    stepped = value_of(node).currentValue
                    table.check(what + " steps up on Increase", stepped > wanted, "%g after %g" % (stepped, wanted))

                # A key on the focused control: Home to the minimum, stored.
                node.accessible.queryComponent().grabFocus()
                try:
                    wait_until(lambda: (lambda n: n.has_state(pyatspi.STATE_FOCUSED))(
                        range_controls(tree(window))[position]), "the focus on it", patience=10.0)
                    focused = True
                except (AssertionError, IndexError):
                    focused = False
                if not table.check(what + " takes the keyboard's focus", focused):
                    continue
                focus_window(app.process.pid)
                before = stored_numbers(app) or {}
                key("Home")
                try:
                    homed = wait_until(lambda: abs(value_of(node).currentValue - low) <= tolerance, "Home",
                                       patience=10.0)
                except AssertionError:
                    homed = False
                table.check(what + " goes to its minimum on Home", homed,
                            "reads %g, minimum %g" % (value_of(node).currentValue, low))
                try:
                    path = wait_until(lambda: lands(app, before, low, node.role, tolerance), "Home stored",
                                      patience=STORE_PATIENCE) if homed else None
                except AssertionError:
                    path = None
                table.check(what + " stores the key's value", path, "%g at %s" % (low, path))

        table.check("sliders and dials found on the panels", checked_controls >= 17, "%d" % checked_controls)
    except AssertionError as error:
        table.check(str(error), False)
    finally:
        output = stop(app, launcher)
    return report(table, output)


if __name__ == "__main__":
    sys.exit(run_in_private_session(main))
