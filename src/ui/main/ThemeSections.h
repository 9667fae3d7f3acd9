#pragma once
// Which parameter sections the Wallpapers page shows for a theme, top to
// bottom: an "Autopilot" section for the space theme (its camera autopilot)
// and for the seven themes that share the drifting autopilot, then the
// theme's own section. What each theme has is a column of the theme
// catalogue (ThemeCatalog.h); this is how the page reads it.
//
// Each section names the panel that fills it as a QML type (`panel`), which
// the theme panels' module provides; a panel not built yet leaves its
// section's body empty (see NamedSlot.qml).

#include "settings/Theme.h"

#include <QString>

#include <vector>

namespace halcyonite::ui {

struct ThemeSection {
    QString title;
    QString icon;
    QString panel;
    bool isAutoPilot = false;

    friend bool operator==(const ThemeSection&, const ThemeSection&) = default;
};

class ThemeSections {
public:
    static std::vector<ThemeSection> forTheme(Theme theme);
    // The theme's own section.
    static ThemeSection themeSection(Theme theme);
    static bool hasAutoPilot(Theme theme);
};

} // namespace halcyonite::ui
