#include "ui/main/ThemeSections.h"

#include <optional>

namespace halcyonite::ui {

namespace {

struct SectionRow {
    std::optional<FluidTheme> theme; // none: every theme not named above
    const char* title;
    const char* icon;
    const char* panel;
};

constexpr SectionRow sectionRows[] = {
    {FluidTheme::ticker, "Ticker Bands", "newspaper.fill", "TickerPanel"},
    {FluidTheme::video, "Video Background", "film.stack.fill", "VideoPanel"},
    {FluidTheme::weather, "Weather", "cloud.sun.rain.fill", "WeatherPanel"},
    {FluidTheme::math, "Math Parameters", "function", "MathPanel"},
    {FluidTheme::helix, "DNA Parameters", "circle.hexagonpath.fill", "HelixPanel"},
    {FluidTheme::garden, "Garden Board", "leaf.fill", "GardenPanel"},
    {FluidTheme::space, "Space Parameters", "sparkles", "SpacePanel"},
    {FluidTheme::neon, "Neon Parameters", "lightspectrum.horizontal", "NeonPanel"},
    {FluidTheme::tide, "Tide Parameters", "arrow.up.and.down.circle.fill", "TidePanel"},
    {FluidTheme::contour, "Contour Parameters", "waveform.path.ecg", "ContourPanel"},
    {FluidTheme::smoke, "Smoke Parameters", "smoke.fill", "SmokePanel"},
    {FluidTheme::magnetic, "Magnetic Parameters", "point.3.filled.connected.trianglepath.dotted", "MagneticPanel"},
    {FluidTheme::glyphs, "Glyph Parameters", "square.grid.3x3.fill", "GlyphPanel"},
    {FluidTheme::pulse, "Pulse Parameters", "dot.radiowaves.left.and.right", "PulsePanel"},
    {FluidTheme::net, "Net Parameters", "circle.grid.cross.fill", "NetPanel"},
    {FluidTheme::liquidGlass, "Liquid Glass", "drop.fill", "LiquidGlassPanel"},
    {std::nullopt, "ASCII Parameters", "textformat.abc", "AsciiPanel"},
};

} // namespace

ThemeSection ThemeSections::themeSection(FluidTheme theme)
{
    for (const SectionRow& row : sectionRows)
        if (!row.theme || *row.theme == theme)
            return {row.title, row.icon, row.panel};
    return {}; // unreachable: the last row matches every theme
}

bool ThemeSections::hasAutoPilot(FluidTheme theme)
{
    using enum FluidTheme;
    switch (theme) {
    case space: case contour: case smoke: case magnetic: case glyphs: case pulse: case net: case ascii:
        return true;
    default:
        return false;
    }
}

std::vector<ThemeSection> ThemeSections::forTheme(FluidTheme theme)
{
    std::vector<ThemeSection> sections;
    if (theme == FluidTheme::space)
        sections.push_back({"AutoPilot", "airplane", "SpaceAutoPilotSection", true});
    else if (hasAutoPilot(theme))
        sections.push_back({"AutoPilot", "airplane", "AutoPilotSection", true});
    sections.push_back(themeSection(theme));
    return sections;
}

} // namespace halcyonite::ui
