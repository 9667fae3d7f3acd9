/*
 * Turns a one-chord key sequence into the text form of a key binding that assistive technology
 * reads. forShortcut wraps what accelerator writes, and accelerator takes the key's name from
 * keysymName. An empty string at any of these stages means there is no binding and is passed on as
 * such.
 */
#include "ui/controls/ReaderKeyBinding.h"

#include <array>
#include <utility>

namespace halcyonite::ui::ReaderKeyBinding {

namespace {

// Keys whose X keysym name is not the character Qt prints for them.
constexpr std::array<std::pair<int, const char*>, 31> namedKeys{{
    {Qt::Key_Space, "space"},           {Qt::Key_Comma, "comma"},
    {Qt::Key_Period, "period"},         {Qt::Key_Minus, "minus"},
    {Qt::Key_Plus, "plus"},             {Qt::Key_Equal, "equal"},
    {Qt::Key_Slash, "slash"},           {Qt::Key_Backslash, "backslash"},
    {Qt::Key_Semicolon, "semicolon"},   {Qt::Key_Apostrophe, "apostrophe"},
    {Qt::Key_BracketLeft, "bracketleft"}, {Qt::Key_BracketRight, "bracketright"},
    {Qt::Key_QuoteLeft, "grave"},       {Qt::Key_Return, "Return"},
    {Qt::Key_Enter, "KP_Enter"},        {Qt::Key_Escape, "Escape"},
    {Qt::Key_Tab, "Tab"},               {Qt::Key_Backspace, "BackSpace"},
    {Qt::Key_Delete, "Delete"},         {Qt::Key_Insert, "Insert"},
    {Qt::Key_Home, "Home"},             {Qt::Key_End, "End"},
    {Qt::Key_PageUp, "Page_Up"},        {Qt::Key_PageDown, "Page_Down"},
    {Qt::Key_Left, "Left"},             {Qt::Key_Right, "Right"},
    {Qt::Key_Up, "Up"},                 {Qt::Key_Down, "Down"},
    {Qt::Key_Pause, "Pause"},           {Qt::Key_Print, "Print"},
    {Qt::Key_Menu, "Menu"},
}};

QString keysymName(Qt::Key key)
{
    // Letters are named in lower case even with Shift held, since Shift is written as a modifier
    // of its own: Ctrl+Shift+A gives Control, Shift, then "a".
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(u'a' + (key - Qt::Key_A)));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(u'0' + (key - Qt::Key_0)));
    // Counts on Qt numbering the function keys in one run: F5 is 4 past F1, and 4 + 1 gives "F5".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    for (const auto& [qtKey, name] : namedKeys)
        if (qtKey == key)
            return QString::fromLatin1(name);
    // A key without a known name drops the whole binding, so a reader is not told the modifiers
    // alone.
    return {};
}

} // namespace

QString accelerator(const QKeySequence& key)
{
    // A row's shortcut is one chord; a sequence of several has no
    // accelerator form.
    if (key.count() != 1)
        return {};
    const QKeyCombination chord = key[0];
    const QString name = keysymName(chord.key());
    if (name.isEmpty())
        return {};
    const Qt::KeyboardModifiers held = chord.keyboardModifiers();
    QString written;
    // The modifiers are written in this fixed order, whatever order the shortcut was typed in.
    // Others, such as the keypad modifier, are left out.
    if (held & Qt::ControlModifier)
        written += QLatin1String("<Control>");
    if (held & Qt::AltModifier)
        written += QLatin1String("<Alt>");
    if (held & Qt::ShiftModifier)
        written += QLatin1String("<Shift>");
    if (held & Qt::MetaModifier)
        written += QLatin1String("<Super>");
    return written + name;
}

QString forShortcut(const QKeySequence& key)
{
    const QString written = accelerator(key);
    // AT-SPI separates mnemonic, key sequence and accelerator with semicolons; the two in front
    // leave the first two fields empty. Without an accelerator the separators are left out as
    // well.
    return written.isEmpty() ? QString() : QLatin1String(";;") + written;
}

} // namespace halcyonite::ui::ReaderKeyBinding
