#pragma once
// A key as a screen reader reads it off an object's action. AT-SPI's
// key binding is one string of three fields, "mnemonic;path;accelerator",
// each key written as GTK writes accelerators ("<Control><Alt><Shift>p");
// Orca speaks a menu row's key from the third field alone, and a key
// written the way it is shown ("Ctrl+Alt+Shift+P") lands in the first,
// where nothing reads it. Qt's bridge passes the string on as given.

#include <QKeySequence>
#include <QString>

namespace halcyonite::ui::ReaderKeyBinding {

// The key in accelerator form: the held modifiers as <Control>, <Alt>,
// <Shift>, <Super>, then the key's X keysym name ("p", "comma", "F5",
// "Return"). Empty for no key, or for a key without such a name.
QString accelerator(const QKeySequence& key);

// The whole binding for a row whose press has `key` as its shortcut and no
// mnemonic: ";;<Control><Alt><Shift>p". Empty when there is no key.
QString forShortcut(const QKeySequence& key);

} // namespace halcyonite::ui::ReaderKeyBinding
