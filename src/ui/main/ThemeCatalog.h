#pragma once
// The seventeen themes as the main window offers them, in the order the
// icon bar and the card strip both show (not the order of Theme): each
// entry's label, symbol and accent colour, which badge its card may carry,
// and the parameter sections the Wallpapers page shows for it
// (see ThemeSections.h). The window's one table of themes: a new theme is
// one row here. Built once; never changes.

#include "settings/Theme.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>

namespace halcyonite::ui {

// The badge a theme's card can carry; "Popular" ones show only while the
// popular badges are on and that theme's badge was not dismissed.
enum class ThemeBadge { none, isNew, popular };

// Which Autopilot section sits above the theme's own: none, the one the
// drifting themes share, or the space theme's camera autopilot.
enum class AutoPilotSection { none, drifting, camera };

struct ThemeCatalogEntry {
    Theme theme;
    QString label; // the card title and the icon bar's tool tip, verbatim
    QString icon;  // the symbol name of the icon bar button
    QColor accent; // opaque sRGB
    ThemeBadge badge;
    QString sectionTitle; // the theme's own parameter section
    QString panel;        // the QML type that fills that section
    AutoPilotSection autoPilot;

    // The theme's raw value: the identity the bar and the strip use.
    QString id() const;
};

class ThemeCatalog {
public:
    static constexpr std::size_t count = 17;

    static const std::array<ThemeCatalogEntry, count>& entries();
    static const ThemeCatalogEntry& entry(Theme theme);
    static std::optional<Theme> themeForId(const QString& id);
    static QColor accentColor(Theme theme) { return entry(theme).accent; }
};

} // namespace halcyonite::ui
