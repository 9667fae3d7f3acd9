#!/usr/bin/python3
"""What a screen reader is told as the window changes under the keyboard.

A sibling of accessibility_tree_test.py, on the same footing (and its
helpers): a private D-Bus session with a private home, the accessibility
bus, the real binary on a fresh home, read from outside the process through
AT-SPI (pyatspi), keys typed through XTEST (xdotool) as a person types them.

A reader speaks a change it is told of: a notification or an alert coming
into view, with its name. (Qt 6.4's bridge tells of a changed name or
description with the object in place of the new text, which a reader
cannot speak: the script prints what those events carried.) Every change a
sighted person sees here is one notification, said once:
  - the guide's Next steps the guide: "Tray Icon Control, step 2 of 6", and
    so on to "Autopilot by Theme, step 6 of 6" (its Next now "Finish");
  - the pause shortcut's button records: "Recording. Press a key combo (Esc
    to cancel)", then the button's new name, "Pause shortcut: Ctrl+Alt+K";
  - "Save This Scene" (Return in the scene's name field): "Scene saved.".
And the desktop's windows hold nothing unnamed to read on the ticker and
the math themes, whose pictures are web pages.

    /usr/bin/python3 accessibility_heard_test.py BINARY

Prints a table of the checks; exits 1 on any failure.
"""

import os
import sys
import time

from gi.repository import GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from accessibility_sheets_test import Keyboard  # noqa: E402
from accessibility_start import choose_theme, reader_script  # noqa: E402
from accessibility_tree_test import (BUTTON_ROLES, find, main_window, press, run_in_private_session,  # noqa: E402
                                     tree, wait_until)

KINDS = ("object:property-change:accessible-name", "object:property-change:accessible-description",
         "object:state-changed:showing", "object:state-changed:focused")


class Heard:
    """The events a reader would speak from: a name or a description of the
    focused object changing, an alert shown. Each as (kind, role, name,
    description) read when it came."""

    def __init__(self):
        self.events = []
        self.focused = None

    def start(self, focused):
        """Listens from now on; `focused` (a Node) has the focus now."""
        import pyatspi
        self.focused = focused.accessible if focused is not None else None
        pyatspi.Registry.registerEventListener(self.heard, *KINDS)
        time.sleep(1.0)
        self.pump(1.0)

    def stop(self):
        import pyatspi
        pyatspi.Registry.deregisterEventListener(self.heard, *KINDS)

    def heard(self, event):
        try:
            source = event.source
            role, name, description = source.getRoleName(), source.name or "", source.description or ""
        except Exception:  # gone
            return
        kind = str(event.type)
        if kind.startswith("object:state-changed:focused"):
            if event.detail1:
                self.focused = source
            return
        if kind.startswith("object:state-changed:showing"):
            if event.detail1 and role in ("alert", "notification"):
                self.events.append(("notice", role, name, description))
            return
        if source == self.focused:
            self.events.append(("name" if kind.endswith("name") else "description", role, name, description))
            # What the bus carried as the new value: a reader's speech
            # takes it from here.
            print("heard %s of %s %r: the event carried %r" % (kind.split(":")[-1], role, name, event.any_data))

    def pump(self, seconds):
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.pending():
                context.iteration(False)
            time.sleep(0.05)

    def take(self):
        self.pump(2.0)
        taken, self.events = self.events, []
        return taken


def shown(events):
    return "; ".join("%s: %s %r %r" % e for e in events[:6]) or "nothing"


def check(app, table):
    import pyatspi  # after the bus is up: it connects as it loads
    keyboard = Keyboard(app.process.pid)
    heard = Heard()
    window = wait_until(lambda: main_window(app.process.pid), "the main window on the accessibility bus")

    def focused():
        holding = [n for n in tree(window) if n.showing() and n.has_state(pyatspi.STATE_FOCUSED)]
        return holding[-1] if holding else None

    heard.start(wait_until(lambda: (lambda f: f if f and f.name == "Next" else None)(focused()),
                           "the guide's Next focused"))

    # --- The guide's steps ---
    keyboard.type("Return")
    wait_until(lambda: find(tree(window), "Back", BUTTON_ROLES), "the guide's second step")
    def notices(events):
        return [e[2] for e in events if e[0] == "notice"]

    events = heard.take()
    table.check("Next: the new step is told, once", notices(events) == ["Tray Icon Control, step 2 of 6"],
                shown(events))
    # One step at a time: a notice's name is read as its event comes in.
    told = []
    for _ in range(4):
        keyboard.type("Return")
        told += notices(heard.take())
    wait_until(lambda: find(tree(window), "Finish", BUTTON_ROLES), "the guide's last step")
    told += notices(heard.take())
    table.check("Next to the last step: each step told once",
                told == ["Scene Library Starter Packs, step 3 of 6", "Build and Save Your Own Scenes, step 4 of 6",
                         "Custom Folder Icons, step 5 of 6", "Autopilot by Theme, step 6 of 6"], "; ".join(told))
    keyboard.type("Return")
    wait_until(lambda: not find(tree(window), "Getting Started", {"dialog"}), "the guide to close")
    heard.take()

    # --- The pause shortcut's recorder ---
    keyboard.focus()
    press(find(tree(window), "Settings", BUTTON_ROLES))
    recorder = wait_until(lambda: next((n for n in tree(window) if n.name.startswith("Pause shortcut: ")
                                        and n.role in BUTTON_ROLES), None), "the pause shortcut's button")
    recorder.accessible.queryComponent().grabFocus()
    wait_until(lambda: (lambda f: f if f and f.name.startswith("Pause shortcut: ") else None)(focused()),
               "the focus on the pause shortcut's button", patience=30.0)
    heard.take()
    keyboard.type("space")
    wait_until(lambda: (lambda f: f if f and "Recording" in f.name else None)(focused()), "recording")
    events = heard.take()
    table.check("recording: told, with what to do, once",
                notices(events) == ["Recording. Press a key combo (Esc to cancel)"], shown(events))
    keyboard.type("ctrl+alt+k")
    wait_until(lambda: (lambda f: f if f and "Recording" not in f.name else None)(focused()),
               "the keys recorded")
    events = heard.take()
    table.check("recorded: the keys are told, once", notices(events) == ["Pause shortcut: Ctrl+Alt+K"],
                shown(events))

    # --- Save This Scene ---
    press(find(tree(window), "Settings", BUTTON_ROLES))
    field = wait_until(lambda: find(tree(window), "Scene name", {"text", "entry"}), "the scene name field shown")
    field.accessible.queryComponent().grabFocus()
    wait_until(lambda: (lambda f: f if f and f.role == "text" else None)(focused()), "the focus in the field",
               patience=30.0)
    keyboard.type("H", "e", "a", "r", "d")
    heard.take()
    keyboard.type("Return")
    deadline = time.monotonic() + 30
    events = []
    while time.monotonic() < deadline and not notices(events):
        events += heard.take()
    table.check("Save This Scene: \"Scene saved.\" is told, once", notices(events) == ["Scene saved."],
                shown(events))
    heard.stop()

    # --- The desktop's windows: pictures, with nothing unnamed to read ---
    # (the ticker's bands and the formula are web pages whose own documents
    # reached a reader unnamed).
    for theme in ("Ticker", "Math"):
        choose_theme(window, theme)
        time.sleep(10.0)
        application = window.parent
        unnamed = []
        for i in range(application.childCount):
            top = application.getChildAtIndex(i)
            if top is None:
                continue
            unnamed += ["%s: %s at depth %d" % (top.name, n.role, n.depth) for n in tree(top)
                        if not n.name.strip() and n.role in ("filler", "unknown", "document web", "document frame")]
        table.check("on %s no window holds an unnamed filler or web document" % theme, not unnamed,
                    ", ".join(unnamed[:6]) or "%d windows" % application.childCount)


if __name__ == "__main__":
    sys.exit(run_in_private_session(lambda: reader_script(__doc__, check)))
