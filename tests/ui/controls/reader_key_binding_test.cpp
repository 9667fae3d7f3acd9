#include "ui/controls/ReaderKeyBinding.h"

#include <gtest/gtest.h>

namespace halcyonite::ui {
namespace {

// Each key as a row shows it, and the binding a screen reader reads: the
// accelerator in the third field, written as GTK writes one, so that Orca
// finds it where it looks and says its keys.
TEST(ReaderKeyBindingTest, WritesTheShownKeyInTheAcceleratorField)
{
    const struct {
        const char* shown;
        const char* binding;
    } cases[] = {
        {"Ctrl+Alt+Shift+P", ";;<Control><Alt><Shift>p"},
        {"Ctrl+Shift+A", ";;<Control><Shift>a"},
        {"Ctrl+,", ";;<Control>comma"},
        {"Ctrl+Q", ";;<Control>q"},
        {"Meta+Alt+Space", ";;<Alt><Super>space"},
        {"Ctrl+F5", ";;<Control>F5"},
        {"Alt+Return", ";;<Alt>Return"},
        {"Shift+PgDown", ";;<Shift>Page_Down"},
        {"Ctrl+7", ";;<Control>7"},
        {"F10", ";;F10"},
        {"", ""},
        // Two chords in a row have no accelerator form.
        {"Ctrl+K, Ctrl+C", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const QKeySequence key = QKeySequence::fromString(QString::fromLatin1(c.shown), QKeySequence::PortableText);
        EXPECT_EQ(ReaderKeyBinding::forShortcut(key).toStdString(), c.binding);
    }
}

// A key with no keysym name in the table gives no binding rather than one a
// reader would misread.
TEST(ReaderKeyBindingTest, AKeyWithoutAKeysymNameGivesNone)
{
    EXPECT_TRUE(ReaderKeyBinding::accelerator(QKeySequence(Qt::CTRL | Qt::Key_Launch0)).isEmpty());
    EXPECT_TRUE(ReaderKeyBinding::forShortcut(QKeySequence(Qt::CTRL | Qt::Key_Launch0)).isEmpty());
}

} // namespace
} // namespace halcyonite::ui
