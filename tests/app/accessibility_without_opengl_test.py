#!/usr/bin/python3
"""A start on a system whose OpenGL is older than the wallpaper needs, as a
person and a screen reader meet it.

On the footing of accessibility_tree_test.py (and with its helpers): a
private D-Bus session with a private home, the accessibility bus, the real
binary on a fresh home, read from outside the process through AT-SPI
(pyatspi). The binary runs on Mesa held to OpenGL 3.3 by the driver's own
override (MESA_GL_VERSION_OVERRIDE=3.3), as on older drivers and many
virtual machines: the wallpaper cannot be drawn, and
  - the Wallpapers page opens with an alert that says so, why ("needs
    OpenGL 4.5; this system offers 3.3 (llvmpipe)", read from the driver)
    and what would help;
  - the power button reads as not running, with the reason as its
    description, and hovered shows the reason in a tool tip;
  - the Controls menu's first row says so too, with the whole notice, in
    place of a Pause or Start that would show nothing;
  - the log says the same.

    /usr/bin/python3 accessibility_without_opengl_test.py BINARY

Prints a table of the checks; exits 1 on any failure.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from accessibility_tree_test import (App, BUTTON_ROLES, Table, extents, find, key, main_window,  # noqa: E402
                                     menu_rows, press, report, run_in_private_session, start_accessibility_bus,
                                     stop, tree, wait_until)

REASON = "needs OpenGL 4.5; this system offers 3.3 (llvmpipe)"
NOTICE_START = "The wallpaper can't be drawn: " + REASON + "."
NOT_RUNNING = "Wallpaper not running"
NOT_RUNNING_ROW = "Wallpaper Not Running: " + REASON


def main():
    if not os.environ.get("DISPLAY"):
        print("needs an X server (DISPLAY)")
        return 1
    # The application's environment is this one's (App copies it): Mesa's
    # software GL, held to 3.3.
    os.environ["MESA_GL_VERSION_OVERRIDE"] = "3.3"
    os.environ["LIBGL_ALWAYS_SOFTWARE"] = "1"
    launcher = start_accessibility_bus()
    import pyatspi  # after the bus is up: it connects as it loads

    app = App(sys.argv[1])
    table = Table()
    failure = None
    try:
        window = wait_until(lambda: main_window(app.process.pid), "the main window on the accessibility bus")
        nodes = wait_until(lambda: (lambda t: t if find(t, NOT_RUNNING, BUTTON_ROLES) else None)(tree(window)),
                           "the power button as not running")

        alerts = [n for n in nodes if n.role == "alert" and n.showing()]
        table.check("one alert shown on the Wallpapers page", len(alerts) == 1, [n.name for n in alerts])
        alert = alerts[0] if alerts else None
        table.check("it says the wallpaper can't be drawn and why, from the driver",
                    alert and alert.name.startswith(NOTICE_START), alert and alert.name)
        table.check("and what would help", alert and "graphics driver" in alert.name, alert and alert.name)
        wallpapers = find(nodes, "Wallpapers")
        table.check("on the Wallpapers page", wallpapers and wallpapers.has_state(pyatspi.STATE_SELECTED))

        button = find(nodes, NOT_RUNNING, BUTTON_ROLES)
        description = button.accessible.description if button else ""
        # Qt 6.4 reports no Qt Quick control disabled over the bus: what a
        # reader hears of the button that takes no press is its name and
        # description (the window's own test holds it disabled).
        table.check("the power button gives the reason", description == REASON, description)
        table.check("no button offers to stop the wallpaper", not find(nodes, "Stop wallpaper", BUTTON_ROLES))

        # The guide, up at a first start, says it again over the page's
        # notice, as a line of its step; Skip puts the guide away.
        repeated = [n for n in nodes if n.role != "alert" and n.showing() and n.name.startswith(NOTICE_START)]
        table.check("the guide's first step repeats the notice", len(repeated) == 1,
                    ["%s %r" % (n.role, n.name) for n in repeated])
        skip = find(nodes, "Skip", BUTTON_ROLES)
        table.check("the guide can be skipped", skip is not None)
        if skip:
            press(skip)
            wait_until(lambda: not find(tree(window), "Skip", BUTTON_ROLES), "the guide to close")

        # The pointer over the button: the reason in a tool tip.
        box = extents(button) if button else None
        if box:
            subprocess.run(["xdotool", "mousemove", str(box[0] + box[2] // 2), str(box[1] + box[3] // 2)], check=True)
        tip = NOT_RUNNING + ": " + REASON
        shown = wait_until(lambda: find(tree(window), tip), "a tool tip with the reason over the power button")
        table.check("hovered, the power button shows the reason in a tool tip", shown is not None, shown and shown.role)
        subprocess.run(["xdotool", "mousemove", "0", "0"], check=True)

        # The Controls menu, as a reader opens it: its first row says the
        # wallpaper is not running and why, in place of Pause or Start.
        controls = wait_until(lambda: find(tree(window), "Controls", {"menu item"}), "the Controls menu's title")
        press(controls)
        rows = wait_until(lambda: (lambda r: r if "Appearance" in r else None)(menu_rows(tree(window))),
                          "the Controls menu's rows")
        row = rows.get(NOT_RUNNING_ROW)
        table.check("the Controls menu's first row says the wallpaper is not running, and why", row is not None,
                    ", ".join(sorted(rows)))
        description = row.accessible.description if row else ""
        table.check("that row's description is the whole notice", description.startswith(NOTICE_START), description)
        table.check("no row of it offers Pause or Start", "Pause" not in rows and "Start" not in rows)
        key("Escape")

        logged = wait_until(lambda: REASON in app.output(), "the reason in the log")
        table.check("the log gives the reason", logged)
        table.check("the log says what the window says", NOTICE_START in app.output())
        table.check("the log names no other platform's GPU interface", "Metal" not in app.output())
    except AssertionError as error:
        failure = str(error)
    finally:
        output = stop(app, launcher)
    if failure:
        table.check(failure, False)
    return report(table, output)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(run_in_private_session(main))
