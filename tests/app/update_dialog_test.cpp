// The update dialog's window follows its model: shown and hidden with it,
// the texts and the buttons each moment has, and the keys a user presses
// (Return takes the offer, Escape declines it). With
// HALCYONITE_SCREENSHOT_UI_DIR set (scripts/screenshots.sh ui) each moment
// is saved as update-dialog-<state>-light.png and -dark.png.

#include "app/UpdateDialog.h"
#include "app/UpdateDialogModel.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace halcyonite {
namespace {

// The light branch asks the application's current style for its palette, so the style has to be
// set before this is called. The dark branch starts from a default QPalette and sets eight roles
// by hand, each background role together with the text role drawn on it, so that text stays
// readable.
QPalette palette(bool dark)
{
    if (!dark)
        return QApplication::style()->standardPalette();
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x1e, 0x1f, 0x24));
    p.setColor(QPalette::WindowText, QColor(0xf2, 0xf2, 0xf5));
    p.setColor(QPalette::Base, QColor(0x16, 0x17, 0x1b));
    p.setColor(QPalette::Text, QColor(0xf2, 0xf2, 0xf5));
    p.setColor(QPalette::Button, QColor(0x2d, 0x2e, 0x35));
    p.setColor(QPalette::ButtonText, QColor(0xf2, 0xf2, 0xf5));
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x7e, 0xf0));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// An unset variable and an empty one both give an empty string here, so an ordinary run returns
// before it touches the disk.
void saveScreenshot(QWidget& window, const QString& name, bool dark)
{
    const QString shots = qEnvironmentVariable("HALCYONITE_SCREENSHOT_UI_DIR");
    if (shots.isEmpty())
        return;
    QDir().mkpath(shots);
    const QString file = QStringLiteral("%1/%2-%3.png").arg(shots, name, dark ? "dark" : "light");
    // The picture is drawn from the widget itself, not copied from the screen. A failed save is
    // reported with EXPECT, so the states that follow are still checked and saved.
    EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
}

// Gathers what a user can read: first the labels, then the buttons, whatever their places in the
// layout, and the expected lists below keep that order. Buttons are put in brackets so that a
// label reading OK cannot pass for a button. A widget counts as visible only while its window is
// shown, so a hidden dialog gives an empty list.
QStringList visibleTexts(const UpdateDialog& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible())
            texts << label->text();
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->isVisible())
            texts << "[" + button->text() + "]";
    return texts;
}

TEST(UpdateDialog, ShowsEachMomentWithItsButtons)
{
    // The state string has two uses: it is the value expected from model.state(), and it becomes
    // part of the screenshot's file name.
    struct Case {
        const char* state;
        std::function<void(UpdateDialogModel&)> show;
        QStringList texts;
    };
    const Case cases[] = {
        {"available",
         [](UpdateDialogModel& m) { m.showAvailable("1.2", "1.0"); },
         {"A new version of Halcyonite is available",
          "Halcyonite 1.2 is available; you have 1.0. Download it now? Its signature is checked, and the verified "
          "file is put in your Updates folder for you to install. The running program is not changed.",
          "[Later]", "[Download]"}},
        {"downloading",
         [](UpdateDialogModel& m) { m.showDownloading("1.2"); },
         {"Downloading Halcyonite 1.2…", "The download is kept only when its signature is valid.", "[Hide]"}},
        {"downloaded",
         [](UpdateDialogModel& m) { m.showDownloaded("1.2", "/home/ada/.local/share/Halcyonite/Updates"); },
         {"Halcyonite 1.2 is downloaded",
          "Its signature is valid. The file is in /home/ada/.local/share/Halcyonite/Updates; install it from there "
          "and start Halcyonite again.",
          "[OK]"}},
        {"upToDate",
         [](UpdateDialogModel& m) { m.showUpToDate("1.0"); },
         {"You're up to date!", "Halcyonite 1.0 is the newest version available.", "[OK]"}},
        {"failed",
         [](UpdateDialogModel& m) { m.showFailed("The update feed could not be fetched: Connection refused"); },
         {"Update failed", "The update feed could not be fetched: Connection refused", "[OK]"}},
    };
    // One style on every machine, so the pictures compare.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // The light palette comes from the current style, which is why the style is set before this
    // loop. Five states in two palettes make ten dialogs.
    for (const bool dark : {false, true}) {
        QApplication::setPalette(palette(dark));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.state) + (dark ? " dark" : " light"));
            // Each case gets a new model and dialog, so nothing carries over from the state
            // before. The model is declared first and therefore outlives the dialog that refers to
            // it.
            UpdateDialogModel model;
            UpdateDialog dialog(model);
            EXPECT_FALSE(dialog.isVisible());
            c.show(model);
            // This is an ASSERT because a hidden dialog has no visible texts to compare; a failure
            // ends the whole test, including the cases still to come.
            ASSERT_TRUE(dialog.isVisible());
            EXPECT_EQ(model.state(), c.state);
            EXPECT_EQ(visibleTexts(dialog), c.texts);
            // findChildren also returns hidden buttons, so a button that the present state does
            // not show must have a matching accessible name too.
            for (const QPushButton* button : dialog.findChildren<QPushButton*>())
                EXPECT_EQ(button->accessibleName(), button->text());
            // Waits until the window system has exposed the window, and gives false if that does
            // not happen in time, so the grab below is of a window that is really up.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            saveScreenshot(dialog, QStringLiteral("update-dialog-%1").arg(c.state), dark);
            // The window is hidden through the model, not directly, which checks the other
            // direction of following it.
            model.hide();
            EXPECT_FALSE(dialog.isVisible());
        }
    }
}

TEST(UpdateDialog, ReturnTakesTheOfferAndEscapeDeclinesIt)
{
    UpdateDialogModel model;
    UpdateDialog dialog(model);
    // Both spies count over the whole test and are never cleared, so each expected number below is
    // a running total.
    QSignalSpy download(&model, &UpdateDialogModel::downloadRequested);
    QSignalSpy declined(&model, &UpdateDialogModel::declined);

    model.showAvailable("1.2", "1.0");
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(download.count(), 1);
    EXPECT_FALSE(dialog.isVisible());

    // The same dialog is offered again after it was closed. Escape raises the declined total to 1,
    // while the download total stays at the 1 that Return gave before.
    model.showAvailable("1.2", "1.0");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(declined.count(), 1);
    EXPECT_EQ(download.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(model.shown());

    // Closing a message is not declining an offer.
    model.showUpToDate("1.0");
    // Return closes this message and Escape the next one; neither may reach a spy, so both totals
    // are still 1 afterwards.
    QTest::keyClick(&dialog, Qt::Key_Return);
    model.showFailed("no network");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(model.shown());
    EXPECT_EQ(download.count(), 1);
    EXPECT_EQ(declined.count(), 1);

    // The Download button by mouse, as a user clicks it.
    model.showAvailable("1.2", "1.0");
    QTest::mouseClick(dialog.acceptButton(), Qt::LeftButton);
    // One request came from Return at the start and one from this click.
    EXPECT_EQ(download.count(), 2);
}

} // namespace
} // namespace halcyonite
