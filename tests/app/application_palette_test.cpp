// The application palette of each appearance: every text role readable on
// its background, disabled text fainter than enabled, the window colour the
// main window's own, and a real menu (the tray menu's kind) drawn from it
// once it is the application's.

#include "app/ApplicationPalette.h"
#include "app/MainWindow.h"

#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <cmath>

namespace halcyonite {
namespace {

double luminance(QColor c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The contrast ratio of text on a background, 1 to 21.
double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ApplicationPalette, EveryTextIsReadableOnItsBackgroundInBothAppearances)
{
    struct Pair {
        QPalette::ColorRole text, background;
    };
    const Pair pairs[] = {
        {QPalette::WindowText, QPalette::Window},       {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},       {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::ToolTipText, QPalette::ToolTipBase}, {QPalette::Text, QPalette::AlternateBase}};
    for (UIAppearanceMode mode : {UIAppearanceMode::light, UIAppearanceMode::dark}) {
        SCOPED_TRACE(mode == UIAppearanceMode::light ? "light" : "dark");
        const QPalette palette = applicationPalette(mode);
        EXPECT_EQ(palette.color(QPalette::Window), MainWindow::backgroundColor(mode));
        for (const Pair& p : pairs) {
            const double ratio = contrast(palette.color(p.text), palette.color(p.background));
            // 4.5: the usual floor for body text; the highlight carries
            // short menu entries only, 3 is the floor for those.
            EXPECT_GE(ratio, p.background == QPalette::Highlight ? 3.0 : 4.5) << p.text << " on " << p.background;
        }
        const QColor window = palette.color(QPalette::Window);
        EXPECT_LT(contrast(palette.color(QPalette::Disabled, QPalette::WindowText), window),
                  contrast(palette.color(QPalette::Active, QPalette::WindowText), window));
        EXPECT_GE(contrast(palette.color(QPalette::Disabled, QPalette::WindowText), window), 2.0);
    }
    EXPECT_GT(luminance(applicationPalette(UIAppearanceMode::light).color(QPalette::Window)), 0.8);
    EXPECT_LT(luminance(applicationPalette(UIAppearanceMode::dark).color(QPalette::Window)), 0.05);
}

TEST(ApplicationPalette, AnOpenMenuRedrawsInTheNewAppearance)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Open Halcyonite"));
    menu.addAction(QStringLiteral("Quit"));
    for (UIAppearanceMode mode : {UIAppearanceMode::dark, UIAppearanceMode::light, UIAppearanceMode::dark}) {
        QApplication::setPalette(applicationPalette(mode));
        // Qt tells the widgets that exist through the event loop.
        QCoreApplication::processEvents();
        const QImage drawn = menu.grab().toImage();
        ASSERT_FALSE(drawn.isNull());
        // The menu's own background, below its last entry.
        const QColor background = drawn.pixel(drawn.width() / 2, drawn.height() - 2);
        if (mode == UIAppearanceMode::light)
            EXPECT_GT(background.lightness(), 200);
        else
            EXPECT_LT(background.lightness(), 60);
    }
}

} // namespace
} // namespace halcyonite
