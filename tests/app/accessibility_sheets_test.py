#!/usr/bin/python3
"""The confirmation sheets and the feedback sheet as a screen reader meets them.

A sibling of accessibility_tree_test.py, on the same footing (and its
helpers): it starts a private D-Bus session with a private home on an X
server (run_in_private_session), starts the accessibility bus, starts the real binary on a fresh
home and reads its tree from outside the process through AT-SPI (pyatspi).
Keys are typed into the window through XTEST (xdotool), as a person types
them.

For each confirmation sheet a reader can open: the sheet is one dialog named
by its title, whose description (and a text inside it) carries its
question; no unnamed object is shown while it is up; opened a second time
after Tab and Escape, Return confirms it and leaves "Don't ask me again" as
it was. The feedback sheet comes up with the keyboard on its named dialog.
Every action the test runs over the bus replies within 5 s.

    /usr/bin/python3 accessibility_sheets_test.py BINARY

Prints a table of the checks; exits 1 on any failure.
"""

import os
import subprocess
import sys
import time

from gi.repository import GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessibility_tree_test import (BUTTON_ROLES, Table, extents, find, main_window, report,  # noqa: E402
                                     open_session, run_in_private_session, shown_windows, stop, theme_card,
                                     tree, wait_until)

# What an action over the bus may take to reply: a reader waits for it.
REPLY_BOUND = 5.0


class Actions:
    """Runs objects' actions as a screen reader's "activate" does, and keeps
    how long each took to reply."""

    def __init__(self):
        self.replies = []

    def press(self, node, what=None):
        action = node.accessible.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if not names:
            raise AssertionError("%s %r has no action" % (node.role, node.name))
        index = next((i for i, name in enumerate(names) if name.lower() in ("press", "toggle", "click")), 0)
        started = time.monotonic()
        error = None
        try:
            action.doAction(index)
        except GLib.Error as failure:
            error = failure.message
        self.replies.append((what or "%s %r" % (node.role, node.name), time.monotonic() - started, error))


class Keyboard:
    """Keys typed into the application's main window through XTEST."""

    def __init__(self, pid):
        self.pid = pid
        self.window = None

    def focus(self):
        if self.window is None:
            for window in shown_windows(self.pid, "Halcyonite"):
                self.window = window
            if self.window is None:
                raise AssertionError("the main window is not on the X server")
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=False, timeout=30)

    def type(self, *keys):
        self.focus()
        for key in keys:
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True, timeout=30)
            time.sleep(0.3)


def shown_dialogs(nodes):
    return [n for n in nodes if n.role == "dialog" and n.showing()]


def unnamed_shown(nodes):
    """Shown objects a reader meets without a name: every dialog, control,
    picture, document, text and unknown object (the window's own panes and
    groupings are passed through, as readers do)."""
    named_roles = BUTTON_ROLES | {"dialog", "check box", "slider", "spin button", "text", "page tab", "combo box",
                                  "menu item", "list item", "link", "image", "document web", "document frame",
                                  "label", "static", "unknown", "filler", "menu"}
    return [n for n in nodes if n.role in named_roles and not n.name.strip() and n.showing()]


def described(nodes):
    return ", ".join("%s at depth %d" % (n.role, n.depth) for n in nodes[:8])


def subtree(nodes, top):
    """The nodes under `top` in a depth-first list made by tree()."""
    start = next(i for i, n in enumerate(nodes) if n.accessible == top.accessible)
    end = next((i for i in range(start + 1, len(nodes)) if nodes[i].depth <= nodes[start].depth), len(nodes))
    return nodes[start + 1:end]


def main():
    session = open_session(__doc__)
    if isinstance(session, int):
        return session
    launcher, app = session
    import pyatspi
    table = Table()
    actions = Actions()
    keyboard = Keyboard(app.process.pid)
    try:
        window = wait_until(lambda: main_window(app.process.pid), "the main window on the accessibility bus")

        def when(ready, what):
            return wait_until(lambda: (lambda t: t if ready(t) else None)(tree(window)), what)

        nodes = when(lambda t: find(t, "Skip", BUTTON_ROLES), "the guide")
        actions.press(find(nodes, "Skip", BUTTON_ROLES))
        when(lambda t: not find(t, "Getting Started", {"dialog"}), "the guide to close")

        def every_button_placed(what, nodes):
            """No button a reader could move to without a place on the
            screen: one hidden with its bar, its badge or its strip is out
            of the tree (the settings notice's OK, the cards' badge marks
            and a strip's scroll buttons were there). Hidden pages keep
            their other objects, marked neither visible nor showing, as
            Qt Quick gives them."""
            buttons = [n for n in nodes if n.role in BUTTON_ROLES and n.has_state(pyatspi.STATE_FOCUSABLE)]
            placeless = [n for n in buttons if extents(n) is None]
            table.check("%s: every focusable button has a size and a place" % what, not placeless,
                        ", ".join("%s %r" % (n.role, n.name) for n in placeless[:8]) or
                        "%d focusable buttons" % len(buttons))

        every_button_placed("the Wallpapers page", when(lambda t: find(t, "Contour"), "the theme cards"))

        def sheet(title):
            return lambda t: next((d for d in shown_dialogs(t) if d.name == title), None)

        def asks(dialog_title, question, opened, done, stored_key=None):
            """Opens a sheet twice with `opened` (Tab and Escape the first
            time), checks what a reader meets, and confirms the second with
            Return; `done` says on the tree whether the confirmation acted."""
            what = "the %r sheet" % dialog_title
            nodes = when(sheet(dialog_title), what)
            dialog = sheet(dialog_title)(nodes)
            description = dialog.accessible.description or ""
            inside = subtree(nodes, dialog)
            texts = [n.name for n in inside if n.role in ("label", "static") and n.showing()]
            table.check("%s: its description is its question" % what, description == question, repr(description))
            table.check("%s: it holds its question as text" % what, question in texts, "; ".join(texts))
            unnamed = unnamed_shown(nodes)
            table.check("%s: no unnamed object shown" % what, not unnamed, described(unnamed))
            table.check("%s: one dialog, not one inside another" % what,
                        not any(n.role == "dialog" for n in inside) and
                        not any(d.name == "" for d in shown_dialogs(nodes)),
                        ", ".join("%r" % d.name for d in shown_dialogs(nodes)))
            # The keyboard moves inside the card; Escape closes it.
            keyboard.type("Tab", "Escape")
            when(lambda t: not sheet(dialog_title)(t), "%s to close on Escape" % what)
            before = app.stored(stored_key) if stored_key else None
            opened()
            when(sheet(dialog_title), "%s again" % what)
            keyboard.type("Return")
            try:
                when(lambda t: not sheet(dialog_title)(t) and done(t), "%s to confirm on Return" % what)
                table.check("%s: opened again, Return confirms it" % what, True)
            except AssertionError as error:
                table.check("%s: opened again, Return confirms it" % what, False, str(error))
                # Out of the way for the next sheet.
                keyboard.type("Escape")
            if stored_key:
                after = app.stored(stored_key)
                table.check("%s: \"Don't ask me again\" left as it was" % what, after is not False and after == before,
                            "%s: %r, then %r" % (stored_key, before, after))

        # --- The theme's reset card ---
        def reset_card():
            actions.press(wait_until(lambda: find(tree(window), "Reset This Mode", BUTTON_ROLES, showing=False),
                                     "the theme's Reset This Mode"))

        reset_card()
        title = wait_until(lambda: next((d.name for d in shown_dialogs(tree(window)) if d.name.startswith("Reset ")),
                                        None), "the reset card")
        asks(title, "Are you sure you want to reset this mode to default values?", reset_card,
             lambda t: True, "mode_reset_confirmation_enabled")

        # --- A starter scene's Delete card ---
        actions.press(find(tree(window), "Saved Scenes"))
        scenes = when(lambda t: find(t, "Scene Library"), "the Saved Scenes page")
        # Nothing in the scene library a reader could move to without a
        # place on the screen (a strip's hidden scroll buttons were).
        library = subtree(scenes, find(scenes, "Scene Library"))
        placeless = [n for n in library if n.has_state(pyatspi.STATE_FOCUSABLE) and extents(n) is None]
        table.check("the scene library: every focusable object has a size and a place", not placeless,
                    ", ".join("%s %r" % (n.role, n.name) for n in placeless[:6]) or
                    "%d focusable" % len([n for n in library if n.has_state(pyatspi.STATE_FOCUSABLE)]))
        every_button_placed("the Saved Scenes page", scenes)

        def scene_cards(nodes):
            """The scene cards in order: each the nearest named grouping
            round a Delete button, with its buttons' names."""
            cards = []
            for delete in (n for n in nodes if n.name.startswith("Delete ") and n.role in BUTTON_ROLES):
                up = delete.accessible.parent
                while up is not None:
                    if up.getRoleName() in ("grouping", "panel") and up.name:
                        card = next(n for n in nodes if n.accessible == up)
                        cards.append((card, [n.name for n in subtree(nodes, card) if n.role in BUTTON_ROLES]))
                        break
                    up = up.parent
            return cards

        cards = scene_cards(scenes)
        card = cards[0][0] if cards else None
        if table.check("a scene card with its Delete button", card, card and card.name):
            scene = card.name
            # Each tile says its word, as shown, and the scene it acts on.
            for each, buttons in cards:
                words = [b[:-len(each.name) - 1] for b in buttons if b.endswith(" " + each.name)]
                table.check("scene card %r: its buttons name the scene" % each.name,
                            len(words) == len(buttons) == 4 and words[1:] == ["Rename", "Export", "Delete"],
                            ", ".join(buttons))
            after = next((c.name for c, _ in cards[1:]), None)

            def delete_card():
                nodes = tree(window)
                group = next(n for n in nodes if n.role == card.role and n.name == scene)
                actions.press(next(n for n in subtree(nodes, group) if n.name == "Delete " + scene
                                   and n.role in BUTTON_ROLES))

            def delete_by_keyboard():
                # As a reader's user does: the focus on the tile, then Space.
                keyboard.focus()
                nodes = tree(window)
                group = next(n for n in nodes if n.role == card.role and n.name == scene)
                tile = next(n for n in subtree(nodes, group) if n.name == "Delete " + scene and n.role in BUTTON_ROLES)
                tile.accessible.queryComponent().grabFocus()
                wait_until(lambda: tile.accessible.getState().contains(pyatspi.STATE_FOCUSED), "the focus on Delete")
                keyboard.type("space")

            delete_card()
            asks("Delete Scene", "Are you sure you want to delete \"%s\"?" % scene, delete_by_keyboard,
                 lambda t: not any(n.name == scene and n.role == card.role for n in t),
                 "scene_delete_confirmation_enabled")

            # The focus does not stay on the card that went: it goes to the
            # card after it, which a reader announces.
            def focused():
                nodes = tree(window)
                return next((n for n in nodes if n.has_state(pyatspi.STATE_FOCUSED) and n.showing()), None)
            try:
                now = wait_until(focused, "an object with the focus after the delete", patience=20.0)
            except AssertionError:
                now = None
            table.check("after the delete the focus is on the next card's Delete",
                        now is not None and after is not None and now.name == "Delete " + after,
                        "%r, next card %r" % (now and now.name, after))

        # --- The garden's two cards ---
        actions.press(find(tree(window), "Wallpapers"))
        # A card's press whose reply is lost on a loaded run is pressed
        # again: choosing a theme twice is choosing it once.
        pressed = [0.0]

        def garden_panel(t):
            if find(t, "Apply Vase Color To All", BUTTON_ROLES, showing=False):
                return True
            card = theme_card(t, "Garden")
            if card and time.monotonic() - pressed[0] > 20.0:
                actions.press(card)
                pressed[0] = time.monotonic()
            return False
        when(garden_panel, "the Garden panel")
        for button, dialog_title, question in (
                ("Apply Vase Color To All", "Apply Vase Color", "Apply selected vase color to every plant?"),
                ("Reset All Growth", "Reset All Growth", "Reset leaf growth for every plant back to 1.0x?")):
            def open_card(button=button, dialog_title=dialog_title):
                # As with the card above: a press lost while the garden's
                # previews hold a loaded machine is pressed again; pressing
                # it while its card shows asks for what already shows.
                pressed_at = [0.0]

                def shown_or_pressed(t):
                    if sheet(dialog_title)(t):
                        return True
                    found = find(t, button, BUTTON_ROLES, showing=False)
                    if found and time.monotonic() - pressed_at[0] > 20.0:
                        actions.press(found)
                        pressed_at[0] = time.monotonic()
                    return False
                when(shown_or_pressed, "the %r sheet from the garden's %r" % (dialog_title, button))

            open_card()
            asks(dialog_title, question, open_card, lambda t: True)

        # --- The feedback sheet ---
        actions.press(find(tree(window), "Settings", BUTTON_ROLES))
        actions.press(wait_until(lambda: find(tree(window), "Send Feedback", BUTTON_ROLES, showing=False),
                                 "the settings' Send Feedback"))
        nodes = when(sheet("Send Feedback"), "the feedback sheet")
        focused = wait_until(lambda: next((n for n in tree(window) if n.showing() and
                                           n.has_state(pyatspi.STATE_FOCUSED)), None),
                             "the keyboard in the feedback sheet")
        table.check("the feedback sheet comes up with the keyboard on its named dialog",
                    focused.role == "dialog" and focused.name == "Send Feedback", "%s %r" % (focused.role,
                                                                                           focused.name))
        unnamed = unnamed_shown(nodes)
        table.check("the feedback sheet: no unnamed object shown", not unnamed, described(unnamed))
        submit = find(nodes, "Submit", BUTTON_ROLES)
        # Qt 6.4 reports no Qt Quick control disabled over the bus: what a
        # reader hears of it is its description.
        table.check("its Submit says it has nothing to send",
                    submit and submit.accessible.description == "Write your feedback to send it.",
                    submit and repr(submit.accessible.description))
        actions.press(find(nodes, "Close", BUTTON_ROLES))
        when(lambda t: not sheet("Send Feedback")(t), "the feedback sheet to close")

        slow = [(what, took) for what, took, _ in actions.replies if took > REPLY_BOUND]
        table.check("every action over the bus answered within %g s" % REPLY_BOUND, not slow,
                    "; ".join("%s: %.1f s" % row for row in slow[:4]) or
                    "%d actions, the slowest %.2f s" % (len(actions.replies),
                                                        max(took for _, took, _ in actions.replies)))
        # An answer that is an error rather than the action's reply (the
        # object went while its action ran) is told, not judged here.
        for what, took, error in actions.replies:
            if error:
                print("note: %s answered with an error after %.1f s: %s" % (what, took, error))
    except AssertionError as error:
        table.check(str(error), False)
    finally:
        output = stop(app, launcher)
    return report(table, output)


if __name__ == "__main__":
    sys.exit(run_in_private_session(main))
