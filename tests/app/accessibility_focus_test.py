#!/usr/bin/python3
"""Where the keyboard's focus stands after a menu command, a sheet and a file
dialog, as a screen reader's user meets it.

A sibling of accessibility_tree_test.py, on the same footing (and its
helpers): a private D-Bus session with a private home, the accessibility
bus, the real binary on a fresh home, read from outside the process through
AT-SPI (pyatspi), keys typed through XTEST (xdotool) as a person types them.

After each of these the focus is on a shown object with a name and a place
on the screen, where it came from or on what replaced it, and a focus event
said so (a reader speaks the object it is told has the focus; with nothing
focused it says nothing, and the next Tab starts at the window's top):
  - a theme chosen from Controls > Theme with F10, the arrows and Return,
    the focus on the Contour card before: the focus is back on that card;
  - the same with the focus on a slider of the panel the choice replaces:
    the focus is on the chosen theme's card;
  - the Rename sheet confirmed with Return: the renamed card's Rename;
  - the Import dialog closed with Escape: the Import button.
And on every page (the Garden panel left for Saved Scenes 3 s before) no
object a reader can move to is without a size and a place on the screen.

    /usr/bin/python3 accessibility_focus_test.py BINARY

Prints a table of the checks; exits 1 on any failure.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from accessibility_sheets_test import Keyboard  # noqa: E402
from accessibility_start import choose_theme, reader_script, ready_window  # noqa: E402
from accessibility_tree_test import (BUTTON_ROLES, THEMES, extents, find, menu_rows, press,  # noqa: E402
                                     run_in_private_session, theme_card, tree, wait_until)

MENU_ROLES = {"menu", "popup menu", "menu bar"}


def focused(window):
    """The shown object holding the focus in the window's tree, or None: the
    innermost of those that say they have it (an open menu and its row
    both do)."""
    import pyatspi
    holding = [n for n in tree(window) if n.showing() and n.has_state(pyatspi.STATE_FOCUSED)]
    return holding[-1] if holding else None


def said(node):
    return "%s %r" % (node.role, node.name) if node else "nothing"


class FocusEvents:
    """The objects a reader was told have the focus, from `start` on."""

    def __init__(self):
        self.heard = []

    def start(self):
        import pyatspi
        self.heard = []
        pyatspi.Registry.registerEventListener(self.focus, "object:state-changed:focused")

    def stop(self):
        import pyatspi
        pyatspi.Registry.deregisterEventListener(self.focus, "object:state-changed:focused")

    def focus(self, event):
        if event.detail1:
            try:
                self.heard.append((event.source.getRoleName(), event.source.name))
            except Exception:  # gone
                pass

    def pump(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)


def check(app, table):
    import pyatspi  # after the bus is up: it connects as it loads
    keyboard = Keyboard(app.process.pid)
    events = FocusEvents()
    window = ready_window(app)

    # --- Nothing focusable without a place, on every page ---
    def placeless_on(what):
        nodes = tree(window)
        focusable = [n for n in nodes if n.has_state(pyatspi.STATE_FOCUSABLE)]
        placeless = [n for n in focusable if extents(n) is None]
        table.check("%s: every focusable object has a size and a place" % what, not placeless,
                    ", ".join(said(n) for n in placeless[:8]) or "%d focusable" % len(focusable))

    def page(name, ready):
        press(find(tree(window), name))
        wait_until(lambda: ready(tree(window)), "the %s page" % name)

    choose_theme(window, "Garden")
    wait_until(lambda: find(tree(window), "Garden Board", showing=False), "the Garden panel")
    placeless_on("the Garden panel")
    page("Saved Scenes", lambda t: find(t, "Scene Library"))
    time.sleep(3.0)
    placeless_on("Saved Scenes, 3 s after the Garden panel")
    page("Folder Icons", lambda t: not find(t, "Scene Library"))
    time.sleep(1.0)
    placeless_on("the Folder Icons page")
    page("Wallpapers", lambda t: find(t, "Garden Board", showing=False))
    press(find(tree(window), "Settings", BUTTON_ROLES))
    wait_until(lambda: find(tree(window), "Send Feedback", BUTTON_ROLES, showing=False), "the settings")
    placeless_on("the settings")
    press(find(tree(window), "Settings", BUTTON_ROLES))
    wait_until(lambda: not find(tree(window), "Send Feedback", BUTTON_ROLES, showing=False),
               "the settings to close")
    choose_theme(window, "Contour")
    placeless_on("the Contour panel")

    def grab(node, what):
        keyboard.focus()
        node.accessible.queryComponent().grabFocus()
        return wait_until(lambda: (lambda f: f if f and f.name == node.name else None)(focused(window)),
                          "the focus on %s" % what, patience=30.0)

    def settled_focus(what, expected):
        """The focused object once it is out of the menus and sheets and
        stays put; checks it is named, placed and the one expected, and
        that a focus event said so."""
        def resting():
            now = focused(window)
            if now is None or now.role in MENU_ROLES or now.accessible.parent is None:
                return None
            if now.accessible.parent.getRoleName() in MENU_ROLES:
                return None
            return now
        try:
            now = wait_until(resting, "the focus after %s" % what, patience=20.0)
        except AssertionError:
            now = None
        events.pump()
        table.check("after %s the focus is on %s" % (what, expected(None)),
                    now is not None and expected(now) and now.name.strip() and extents(now) is not None,
                    "%s at %s" % (said(now), now and extents(now)))
        table.check("after %s a reader was told where the focus is" % what,
                    now is not None and (now.role, now.name) in events.heard,
                    "; ".join("%s %r" % e for e in events.heard[-4:]) or "no focus event")

    def theme_by_menu(theme):
        """Controls > Theme > `theme` with F10, the arrows and Return."""
        def walk_to(name, rows):
            """Up or Down along `rows` (the menu's rows in order) until
            `name` has the focus (the rows do not wrap; a submenu opens on
            whichever row the pointer is over)."""
            for _ in range(2 * len(rows)):
                now = focused(window)
                at = now.name.replace("\u2713", "").strip() if now is not None else ""
                if at == name:
                    return
                keyboard.type("Up" if at in rows and rows.index(at) > rows.index(name) else "Down")
            raise AssertionError("the arrows did not reach %r" % name)
        # The pointer out of the way of the menus' rows.
        subprocess.run(["xdotool", "mousemove", "0", "0"], check=False)
        keyboard.type("F10")
        wait_until(lambda: "Quit Halcyonite" in menu_rows(tree(window)), "the first menu after F10",
                   patience=20.0)
        keyboard.type("Right")
        wait_until(lambda: "Theme" in menu_rows(tree(window)), "the Controls menu", patience=20.0)
        walk_to("Theme", ["Pause", "Start", "Appearance", "Theme", "Enable Autopilot", "Disable Autopilot"])
        keyboard.type("Right")
        wait_until(lambda: theme in menu_rows(tree(window)), "the Theme submenu", patience=20.0)
        walk_to(theme, THEMES)
        events.start()
        keyboard.type("Return")

    # --- A theme chosen from the menu: the focus comes back ---
    card = theme_card(tree(window), "Contour")
    grab(card, "the Contour card")
    theme_by_menu("Weather")
    wait_until(lambda: app.stored("selected_theme_raw_value") == "weather", "Weather stored")
    settled_focus("Controls > Theme > Weather from the Contour card",
                  lambda n: "the Contour card" if n is None else n.name.startswith("Contour"))
    events.stop()

    # --- From a slider of the panel the choice takes away ---
    slider = wait_until(lambda: next((n for n in tree(window) if n.role == "slider" and n.showing()
                                      and extents(n)), None), "a slider of the Weather panel")
    grab(slider, "the slider %r" % slider.name)
    theme_by_menu("Contour")
    wait_until(lambda: app.stored("selected_theme_raw_value") == "contour", "Contour stored")
    settled_focus("Controls > Theme > Contour from a Weather slider",
                  lambda n: "the Contour card" if n is None else n.name.startswith("Contour"))
    events.stop()

    # --- The Rename sheet confirmed with Return ---
    keyboard.focus()
    press(find(tree(window), "Saved Scenes"))
    try:
        nodes = wait_until(lambda: (lambda t: t if any(n.name.startswith("Rename ") and n.role in BUTTON_ROLES
                                                       and extents(n) for n in t) else None)(tree(window)),
                           "a scene card's Rename")
    except AssertionError:
        shown = [said(n) for n in tree(window) if n.role in BUTTON_ROLES and n.showing()]
        raise AssertionError("no scene card's Rename among the buttons shown: " + ", ".join(shown[:30]))
    rename = next(n for n in nodes if n.name.startswith("Rename ") and n.role in BUTTON_ROLES and extents(n))
    grab(rename, "%r" % rename.name)
    keyboard.type("space")
    wait_until(lambda: find(tree(window), "Rename Scene", {"dialog"}), "the Rename sheet")
    wait_until(lambda: (lambda f: f if f and f.role == "text" else None)(focused(window)),
               "the keyboard in the name field", patience=20.0)
    keyboard.type("ctrl+a")
    for letter in "Renamed":
        keyboard.type(letter if letter.islower() else "shift+" + letter.lower())
    events.start()
    keyboard.type("Return")
    wait_until(lambda: not find(tree(window), "Rename Scene", {"dialog"}), "the Rename sheet to close")
    settled_focus("the Rename sheet confirmed with Return",
                  lambda n: "'Rename Renamed'" if n is None else n.name == "Rename Renamed")
    events.stop()

    # --- The Import dialog closed with Escape ---
    import_button = wait_until(lambda: find(tree(window), "Import .hyx", BUTTON_ROLES), "the Import button")
    grab(import_button, "Import .hyx")
    keyboard.type("space")

    def dialog_shown():
        return any(n.role in ("dialog", "file chooser") and n.name == "Import Scenes" and n.showing()
                   for n in tree(window))
    wait_until(dialog_shown, "the Import dialog")
    time.sleep(1.0)
    events.start()
    keyboard.type("Escape")
    wait_until(lambda: not dialog_shown(), "the Import dialog to close")
    settled_focus("the Import dialog closed with Escape",
                  lambda n: "'Import .hyx'" if n is None else n.name == "Import .hyx")
    events.stop()


if __name__ == "__main__":
    sys.exit(run_in_private_session(lambda: reader_script(__doc__, check)))
