#include "ui/main/ThemeSections.h"

#include <optional>

namespace halcyonite::ui {

namespace {

struct SectionRow {
    std::optional<Theme> theme; // none: every theme not named above
    const char* title;
    const char* icon;
    const char* panel;
};

constexpr SectionRow sectionRows[] = {
    {Theme::ticker, "Ticker Bands", "newspaper.fill", "TickerPanel"},
    {Theme::video, "Video Background", "film.stack.fill", "VideoPanel"},
    {Theme::weather, "Weather", "cloud.sun.rain.fill", "WeatherPanel"},
    {Theme::math, "Math Parameters", "function", "MathPanel"},
    {Theme::helix, "DNA Parameters", "circle.hexagonpath.fill", "HelixPanel"},
    {Theme::garden, "Garden Board", "leaf.fill", "GardenPanel"},
    {Theme::space, "Space Parameters", "sparkles", "SpacePanel"},
    {Theme::neon, "Neon Parameters", "lightspectrum.horizontal", "NeonPanel"},
    {Theme::tide, "Tide Parameters", "arrow.up.and.down.circle.fill", "TidePanel"},
    {Theme::contour, "Contour Parameters", "waveform.path.ecg", "ContourPanel"},
    {Theme::smoke, "Smoke Parameters", "smoke.fill", "SmokePanel"},
    {Theme::magnetic, "Magnetic Parameters", "point.3.filled.connected.trianglepath.dotted", "MagneticPanel"},
    {Theme::glyphs, "Glyph Parameters", "square.grid.3x3.fill", "GlyphPanel"},
    {Theme::pulse, "Pulse Parameters", "dot.radiowaves.left.and.right", "PulsePanel"},
    {Theme::net, "Net Parameters", "circle.grid.cross.fill", "NetPanel"},
    {Theme::liquidGlass, "Liquid Glass", "drop.fill", "LiquidGlassPanel"},
    {std::nullopt, "ASCII Parameters", "textformat.abc", "AsciiPanel"},
};

} // namespace

ThemeSection ThemeSections::themeSection(Theme theme)
{
    for (const SectionRow& row : sectionRows)
        if (!row.theme || *row.theme == theme)
            return {row.title, row.icon, row.panel};
    return {}; // unreachable: the last row matches every theme
}

bool ThemeSections::hasAutoPilot(Theme theme)
{
    using enum Theme;
    switch (theme) {
    case space:
    case contour:
    case smoke:
    case magnetic:
    case glyphs:
    case pulse:
    case net:
    case ascii: return true;
    default: return false;
    }
}

std::vector<ThemeSection> ThemeSections::forTheme(Theme theme)
{
    std::vector<ThemeSection> sections;
    if (theme == Theme::space)
        sections.push_back({"AutoPilot", "airplane", "SpaceAutoPilotSection", true});
    else if (hasAutoPilot(theme))
        sections.push_back({"AutoPilot", "airplane", "AutoPilotSection", true});
    sections.push_back(themeSection(theme));
    return sections;
}

} // namespace halcyonite::ui
