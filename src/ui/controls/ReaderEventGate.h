#pragma once
// What a screen reader hears of the Qt Quick items of the process: only
// what changes on an item it can see. Qt Quick tells the accessibility bus
// of every name, description, value, text and state an item's `Accessible`
// attachment or text field takes, whether or not the item is shown: a panel
// being built sets each control's name, value and text while the control is
// still outside the window or under a parent not yet shown, and hides each
// one as it is put under that parent, so one theme choice sent hundreds of
// events about controls a reader could not reach yet. A reader asks back
// about the object of every event it hears, so the flood held it (and the
// next press it made) for seconds.
//
// The gate lets through, for a Qt Quick item:
// - a change of its name, description, value, text, caret or state only
//   while it is shown (in a window, visible, not taken out of the reader's
//   tree with `Accessible.ignored`);
// - its "shown" and "hidden" only where the change is its own, not its
//   parent's passed down (the topmost item that changes says it once for
//   everything below it), and not while it is taken out of the tree;
// and every other event (focus, creation and removal, any widget's) as it
// is.
//
//     ReaderEventGate::install(); // once, before the first view is made

#include <QAccessible>

namespace halcyonite::ui {

class ReaderEventGate {
public:
    // From now on every accessibility event of the process passes the gate
    // before it reaches the bus. Idempotent.
    static void install();

    // Whether `event` reaches a screen reader.
    static bool passes(QAccessibleEvent* event);
};

} // namespace halcyonite::ui
