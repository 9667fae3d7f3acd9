#pragma once
// The theme the wallpaper draws. The raw values are stored in the user
// defaults and in every scene; the case order indexes per-theme tables and is
// the index the GPU receives.

#include "settings/EnumTable.h"

namespace halcyonite {

enum class Theme {
    ticker,
    weather,
    math,
    helix,
    garden,
    space,
    liquidGlass,
    tide,
    neon,
    contour,
    smoke,
    magnetic,
    glyphs,
    ascii,
    pulse,
    net,
    video,
};

template <>
struct EnumTraits<Theme> {
    static constexpr std::array cases{
        EnumCase{Theme::ticker, "ticker", "Ticker"},
        EnumCase{Theme::weather, "weather", "Weather"},
        EnumCase{Theme::math, "math", "Math"},
        EnumCase{Theme::helix, "helix", "DNA"},
        EnumCase{Theme::garden, "garden", "Garden"},
        EnumCase{Theme::space, "space", "Space"},
        EnumCase{Theme::liquidGlass, "liquidGlass", "Liquid Glass"},
        EnumCase{Theme::tide, "tide", "Tide"},
        EnumCase{Theme::neon, "neon", "Neon Wireframe"},
        EnumCase{Theme::contour, "contour", "Contour"},
        EnumCase{Theme::smoke, "smoke", "Smoke"},
        EnumCase{Theme::magnetic, "magnetic", "Magnetic Field"},
        // "glyphs" keeps its final s although the record is GlyphParameters.
        EnumCase{Theme::glyphs, "glyphs", "Glyph Swarm"},
        EnumCase{Theme::ascii, "ascii", "ASCII Field"},
        EnumCase{Theme::pulse, "pulse", "Pulse Rings"},
        EnumCase{Theme::net, "net", "Net"},
        EnumCase{Theme::video, "video", "Custom Video"},
    };
};

} // namespace halcyonite
