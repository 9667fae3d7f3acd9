#include "ui/main/ThemeCatalog.h"

namespace halcyonite::ui {

QString ThemeCatalogEntry::id() const
{
    const std::string_view raw = rawValue(theme);
    return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
}

namespace {

ThemeCatalogEntry row(Theme theme, const char* icon, float r, float g, float b, const char* cover,
                      ThemeBadge badge = ThemeBadge::none)
{
    const std::string_view name = displayName(theme);
    return {theme,
            QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
            QString::fromLatin1(icon),
            QColor::fromRgbF(r, g, b, 1.0f),
            QString::fromLatin1(cover),
            badge};
}

} // namespace

const std::array<ThemeCatalogEntry, ThemeCatalog::count>& ThemeCatalog::entries()
{
    using enum Theme;
    static const std::array<ThemeCatalogEntry, count> catalog{
        row(video, "film.stack.fill", 0.5f, 0.5f, 0.5f, "cover-custom-video.png"),
        row(weather, "cloud.sun.rain.fill", 0.3f, 0.6f, 0.9f, "cover-weather.png", ThemeBadge::popular),
        row(ticker, "newspaper.fill", 0.95f, 0.16f, 0.12f, "cover-ticker-v2.png", ThemeBadge::isNew),
        row(garden, "leaf.fill", 0.3f, 0.8f, 0.4f, "cover-garden.png"),
        row(space, "sparkles", 0.5f, 0.4f, 0.9f, "cover-space.png"),
        row(liquidGlass, "drop.fill", 0.4f, 0.7f, 0.9f, "cover-liquid-glass.png"),
        row(contour, "waveform.path.ecg", 0.6f, 0.6f, 0.7f, "cover-contour-field.png"),
        row(magnetic, "point.3.filled.connected.trianglepath.dotted", 0.7f, 0.5f, 0.8f, "cover-magnetic-field.png"),
        row(math, "function", 0.3f, 0.8f, 0.7f, "cover-math.png"),
        row(helix, "circle.hexagonpath.fill", 0.4f, 0.8f, 1.0f, "cover-dna.png"),
        row(ascii, "textformat.abc", 0.2f, 0.9f, 0.4f, "cover-ascii.png", ThemeBadge::popular),
        row(glyphs, "square.grid.3x3.fill", 0.9f, 0.6f, 0.3f, "cover-glyph-swarm.png", ThemeBadge::popular),
        row(smoke, "smoke.fill", 0.5f, 0.5f, 0.6f, "cover-smoke.png"),
        row(tide, "arrow.up.and.down.circle.fill", 0.2f, 0.5f, 0.7f, "cover-tide.png"),
        row(pulse, "dot.radiowaves.left.and.right", 0.8f, 0.3f, 0.5f, "cover-pulse-ring.png"),
        row(neon, "lightspectrum.horizontal", 0.9f, 0.3f, 0.6f, "cover-neon-wireframe.png"),
        row(net, "circle.grid.cross.fill", 0.3f, 0.5f, 0.9f, "cover-net.png"),
    };
    return catalog;
}

const ThemeCatalogEntry& ThemeCatalog::entry(Theme theme)
{
    for (const ThemeCatalogEntry& candidate : entries())
        if (candidate.theme == theme)
            return candidate;
    return entries().front(); // unreachable: every theme has its entry
}

std::optional<Theme> ThemeCatalog::themeForId(const QString& id)
{
    return parseEnum<Theme>(id.toStdString());
}

} // namespace halcyonite::ui
