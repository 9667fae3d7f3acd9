/*
 * Builds a complete QPalette for one appearance mode. A set of colours picked by mode is spread
 * over the palette's roles, while the accent and the white text on it are the same in both modes.
 * The window background is asked of MainWindow, so the two cannot drift apart.
 */
#include "app/ApplicationPalette.h"

#include "app/MainWindow.h"

namespace halcyonite {

namespace {

struct PaletteColours {
    QColor base, alternateBase, text, button, mid, shadow, disabledText, placeholder, link;
};

PaletteColours coloursFor(UIAppearanceMode mode)
{
    switch (mode) {
    case UIAppearanceMode::light:
        return {QColor(0xff, 0xff, 0xff), QColor(0xef, 0xef, 0xf1), QColor(0x1c, 0x1c, 0x1e),
                QColor(0xe9, 0xe9, 0xec), QColor(0xc4, 0xc4, 0xca), QColor(0x76, 0x76, 0x7c),
                QColor(0xa2, 0xa2, 0xa8), QColor(0x8e, 0x8e, 0x93), QColor(0x1f, 0x6f, 0xa8)};
    // Dark leaves the switch for the return below, so that return also serves as the function's
    // fallback.
    case UIAppearanceMode::dark: break;
    }
    return {QColor(0x1e, 0x1f, 0x24), QColor(0x26, 0x27, 0x2d), QColor(0xec, 0xec, 0xf1),
            QColor(0x2b, 0x2c, 0x33), QColor(0x45, 0x46, 0x4e), QColor(0x05, 0x05, 0x07),
            QColor(0x6e, 0x6e, 0x78), QColor(0x8a, 0x8a, 0x94), QColor(0x6c, 0xb6, 0xe6)};
}

} // namespace

QPalette applicationPalette(UIAppearanceMode mode)
{
    const PaletteColours c = coloursFor(mode);
    // The controls' blue: selected segments and the highlighted menu entry
    // read as one accent.
    const QColor accent = QColor::fromRgbF(0.20f, 0.56f, 0.78f);
    // Qt works out a value for every role from these two colours; the lines below replace the ones
    // that matter here.
    QPalette palette(c.button, MainWindow::backgroundColor(mode));
    palette.setColor(QPalette::Base, c.base);
    palette.setColor(QPalette::AlternateBase, c.alternateBase);
    palette.setColor(QPalette::ToolTipBase, c.button);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        palette.setColor(role, c.text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Mid, c.mid);
    palette.setColor(QPalette::Dark, c.mid.darker(130));
    palette.setColor(QPalette::Shadow, c.shadow);
    palette.setColor(QPalette::PlaceholderText, c.placeholder);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, c.link);
    palette.setColor(QPalette::LinkVisited, c.link.darker(115));
    // Has to follow the loop above: setColor without a group writes the Disabled group too and
    // would overwrite these greyed-out colours.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, c.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, c.mid);
    return palette;
}

} // namespace halcyonite
