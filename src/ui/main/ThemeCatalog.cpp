/*
 * Keeps the main window's fixed table of themes and answers look-ups in it. entries() builds the
 * table at its first call, passing each line through row(), which turns short literals into Qt
 * strings and colours. entry() searches that table, and what it returns refers into it, so the
 * reference stays good for the rest of the run. id() turns a theme into text, while themeForId()
 * goes from text to theme without using the table.
 */
#include "ui/main/ThemeCatalog.h"

namespace halcyonite::ui {

QString ThemeCatalogEntry::id() const
{
    // The size is passed along because a string_view need not end in a zero byte.
    const std::string_view raw = rawValue(theme);
    return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
}

namespace {

// Lets a table line give its accent as three plain numbers, each from 0 to 1 as QColor::fromRgbF
// expects; row() adds the full opacity.
struct Colour {
    float r, g, b;
};

// The values are returned in the member order of ThemeCatalogEntry, so a member moved or added
// there must be matched here. The label is not a parameter: it comes from displayName(), which
// keeps one source for it. The literals are read as Latin-1, one character per byte, so they
// should stay plain ASCII.
ThemeCatalogEntry row(Theme theme, const char* icon, Colour accent, ThemeBadge badge, const char* sectionTitle,
                      const char* panel, AutoPilotSection autoPilot)
{
    const std::string_view name = displayName(theme);
    return {theme,
            QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
            QString::fromLatin1(icon),
            QColor::fromRgbF(accent.r, accent.g, accent.b, 1.0f),
            badge,
            QString::fromLatin1(sectionTitle),
            QString::fromLatin1(panel),
            autoPilot};
}

} // namespace

const std::array<ThemeCatalogEntry, ThemeCatalog::count>& ThemeCatalog::entries()
{
    using enum Theme;
    using enum ThemeBadge;
    // A line's position is its row number in ThemeCatalogModel, so moving a line moves the theme
    // on screen. A new line needs count raised too: an extra line alone does not compile, but a
    // raised count alone does, and leaves a last entry with empty texts.
    static const std::array<ThemeCatalogEntry, count> catalog{
        row(video, "film.stack.fill", {0.5f, 0.5f, 0.5f}, none, "Video Background", "VideoPanel",
            AutoPilotSection::none),
        row(weather, "cloud.sun.rain.fill", {0.3f, 0.6f, 0.9f}, popular, "Weather", "WeatherPanel",
            AutoPilotSection::none),
        row(ticker, "newspaper.fill", {0.95f, 0.16f, 0.12f}, isNew, "Ticker Bands", "TickerPanel",
            AutoPilotSection::none),
        row(garden, "leaf.fill", {0.3f, 0.8f, 0.4f}, none, "Garden Board", "GardenPanel", AutoPilotSection::none),
        row(space, "sparkles", {0.5f, 0.4f, 0.9f}, none, "Space Parameters", "SpacePanel", AutoPilotSection::camera),
        row(liquidGlass, "drop.fill", {0.4f, 0.7f, 0.9f}, none, "Liquid Glass", "LiquidGlassPanel",
            AutoPilotSection::none),
        row(contour, "waveform.path.ecg", {0.6f, 0.6f, 0.7f}, none, "Contour Parameters", "ContourPanel",
            AutoPilotSection::drifting),
        row(magnetic, "point.3.filled.connected.trianglepath.dotted", {0.7f, 0.5f, 0.8f}, none, "Magnetic Parameters",
            "MagneticPanel", AutoPilotSection::drifting),
        row(math, "function", {0.3f, 0.8f, 0.7f}, none, "Math Parameters", "MathPanel", AutoPilotSection::none),
        row(helix, "circle.hexagonpath.fill", {0.4f, 0.8f, 1.0f}, none, "DNA Parameters", "HelixPanel",
            AutoPilotSection::none),
        row(ascii, "textformat.abc", {0.2f, 0.9f, 0.4f}, popular, "ASCII Parameters", "AsciiPanel",
            AutoPilotSection::drifting),
        row(glyphs, "square.grid.3x3.fill", {0.9f, 0.6f, 0.3f}, popular, "Glyph Parameters", "GlyphPanel",
            AutoPilotSection::drifting),
        row(smoke, "smoke.fill", {0.5f, 0.5f, 0.6f}, none, "Smoke Parameters", "SmokePanel",
            AutoPilotSection::drifting),
        row(tide, "arrow.up.and.down.circle.fill", {0.2f, 0.5f, 0.7f}, none, "Tide Parameters", "TidePanel",
            AutoPilotSection::none),
        row(pulse, "dot.radiowaves.left.and.right", {0.8f, 0.3f, 0.5f}, none, "Pulse Parameters", "PulsePanel",
            AutoPilotSection::drifting),
        row(neon, "lightspectrum.horizontal", {0.9f, 0.3f, 0.6f}, none, "Neon Parameters", "NeonPanel",
            AutoPilotSection::none),
        row(net, "circle.grid.cross.fill", {0.3f, 0.5f, 0.9f}, none, "Net Parameters", "NetPanel",
            AutoPilotSection::drifting),
    };
    return catalog;
}

const ThemeCatalogEntry& ThemeCatalog::entry(Theme theme)
{
    // Searched by value, because the table's order is not that of Theme and the enum's number
    // cannot serve as an index.
    for (const ThemeCatalogEntry& candidate : entries())
        if (candidate.theme == theme)
            return candidate;
    return entries().front(); // unreachable: every theme has its entry
}

std::optional<Theme> ThemeCatalog::themeForId(const QString& id)
{
    // Text that does not parse gives an empty optional, which callers have to check before use.
    return parseEnum<Theme>(id.toStdString());
}

} // namespace halcyonite::ui
