#pragma once
// Which parameter sections the Wallpapers page shows for a theme, top to
// bottom: an "AutoPilot" section for the space theme (its camera autopilot)
// and for the seven themes that share the drifting autopilot, then the
// theme's own section. The table is read first match first; its last row
// catches every theme no earlier row names.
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
    // The theme's own section: the first row naming it, else the last row.
    static ThemeSection themeSection(Theme theme);
    static bool hasAutoPilot(Theme theme);
};

} // namespace halcyonite::ui
