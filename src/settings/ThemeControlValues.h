#pragma once
// The shared controls as one theme remembers them. Every theme keeps its own
// master intensity, line brightness, tint and autopilot: leaving a theme and
// coming back shows what it had, and a theme first seen in this run shows
// its own defaults, the rows of one table (ThemeControlValues.cpp).

#include "settings/ColorComponents.h"
#include "settings/Theme.h"

namespace halcyonite {

struct ThemeControlValues {
    float masterIntensity = 1.0f;
    float lineBrightness = 1.0f;
    RGBColor tint{1.0f, 1.0f, 1.0f};
    bool autoPilotEnabled = false;

    // The theme's default row, without the speed.
    static ThemeControlValues defaults(Theme theme);

    friend bool operator==(const ThemeControlValues&, const ThemeControlValues&) = default;
};

// The autopilot a theme starts with, and its speed.
bool defaultAutoPilotEnabled(Theme theme);
float defaultAutoPilotSpeed(Theme theme);

// Themes whose animation needs the autopilot: it cannot be switched off there.
bool autoPilotIsForced(Theme theme);

} // namespace halcyonite
