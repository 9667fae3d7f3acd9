/*
 * Supplies each theme's starting values for the shared controls and the autopilot from one table
 * fixed at compile time. The lookups all go through rowOf, which uses the theme's case index as
 * the row number. A reset copies these values into the store's per-theme memory before applying
 * them.
 */
#include "settings/ThemeControlValues.h"

#include <array>

namespace halcyonite {

namespace {

// The autopilot switch sits inside controls, the speed beside it. Rows that leave out the last
// field are not forced: smoke starts with autopilot on, yet the user may switch it off.
struct ThemeControlRow {
    Theme theme;
    ThemeControlValues controls;
    float autoPilotSpeed;
    // The theme only moves under the autopilot: switching it off is refused.
    bool autoPilotForced = false;
};

constexpr RGBColor rgb(float r, float g, float b)
{
    return {r, g, b};
}

// One row per theme, in the order of Theme.
constexpr std::array<ThemeControlRow, caseCount<Theme>()> rows{{
    {Theme::ticker, {1.0f, 1.0f, rgb(1.0f, 0.18f, 0.18f), false}, 0.5f},
    {Theme::weather, {1.0f, 1.35f, rgb(0.92f, 0.95f, 1.0f), false}, 0.5f},
    {Theme::math, {1.0f, 1.45f, rgb(0.75f, 0.94f, 0.98f), true}, 1.25f, true},
    {Theme::helix, {1.0f, 1.2f, rgb(0.78f, 0.93f, 1.0f), true}, 1.0f, true},
    {Theme::garden, {0.9f, 1.0f, rgb(0.86f, 0.95f, 0.84f), false}, 0.5f},
    {Theme::space, {1.39f, 1.45f, rgb(0.25f, 0.52f, 0.96f), false}, 0.5f},
    {Theme::liquidGlass, {1.0f, 1.0f, rgb(0.92f, 0.95f, 1.0f), false}, 0.5f},
    {Theme::tide, {0.92f, 0.3f, RGBColor::fromBytes(58, 136, 254), true}, 2.5f, true},
    {Theme::neon, {1.0f, 1.8f, rgb(0.27f, 0.94f, 1.0f), true}, 1.2f, true},
    {Theme::contour, {0.35f, 2.0f, rgb(1.0f, 1.0f, 1.0f), false}, 0.5f},
    {Theme::smoke, {1.0f, 1.35f, rgb(0.72f, 0.92f, 0.98f), true}, 0.6f},
    {Theme::magnetic, {1.0f, 1.5f, rgb(0.72f, 0.92f, 0.98f), false}, 0.5f},
    {Theme::glyphs, {1.0f, 1.35f, RGBColor::fromBytes(150, 211, 95), false}, 0.5f},
    {Theme::ascii, {1.1f, 1.9f, rgb(1.0f, 1.0f, 1.0f), false}, 0.5f},
    {Theme::pulse, {1.0f, 1.35f, rgb(0.72f, 0.92f, 0.98f), true}, 0.5f},
    {Theme::net, {1.0f, 1.35f, rgb(0.72f, 0.92f, 0.98f), false}, 0.5f},
    {Theme::video, {1.0f, 1.0f, rgb(1.0f, 1.0f, 1.0f), false}, 0.5f},
}};

// Catches missing rows as well as swapped ones: an array entry without an initialiser is
// zero-filled, so its theme reads as ticker, index 0, which matches only at position 0.
constexpr bool rowsFollowThemeOrder()
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (caseIndex(rows[i].theme) != i)
            return false;
    return true;
}
static_assert(rowsFollowThemeOrder(), "one row per theme, in the order of Theme");

// Does no range check, so the theme must be a declared case. The reference stays valid, as the
// table has static storage.
const ThemeControlRow& rowOf(Theme theme)
{
    return rows[caseIndex(theme)];
}

} // namespace

ThemeControlValues ThemeControlValues::defaults(Theme theme)
{
    return rowOf(theme).controls;
}

bool defaultAutoPilotEnabled(Theme theme)
{
    return rowOf(theme).controls.autoPilotEnabled;
}

float defaultAutoPilotSpeed(Theme theme)
{
    return rowOf(theme).autoPilotSpeed;
}

// The store turns a refused switch-off back on, but skips that while applying a theme's own
// values. A forced row must therefore also have its autopilot switch on, as math, helix, tide and
// neon do.
bool autoPilotIsForced(Theme theme)
{
    return rowOf(theme).autoPilotForced;
}

} // namespace halcyonite
