#pragma once
// The theme the wallpaper draws. The raw values are stored in the user
// defaults and in every scene; the case order indexes per-theme tables and is
// the index the GPU receives.

#include "settings/EnumTable.h"

namespace halcyonite {

enum class FluidTheme {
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
struct EnumTraits<FluidTheme> {
    static constexpr std::array cases{
        EnumCase{FluidTheme::ticker, "ticker", "Ticker"},
        EnumCase{FluidTheme::weather, "weather", "Weather"},
        EnumCase{FluidTheme::math, "math", "Math"},
        EnumCase{FluidTheme::helix, "helix", "DNA"},
        EnumCase{FluidTheme::garden, "garden", "Garden"},
        EnumCase{FluidTheme::space, "space", "Space"},
        EnumCase{FluidTheme::liquidGlass, "liquidGlass", "Liquid Glass"},
        EnumCase{FluidTheme::tide, "tide", "Tide"},
        EnumCase{FluidTheme::neon, "neon", "Neon Wireframe"},
        EnumCase{FluidTheme::contour, "contour", "Contour"},
        EnumCase{FluidTheme::smoke, "smoke", "Smoke"},
        EnumCase{FluidTheme::magnetic, "magnetic", "Magnetic Field"},
        // "glyphs" keeps its final s although the record is GlyphParameters.
        EnumCase{FluidTheme::glyphs, "glyphs", "Glyph Swarm"},
        EnumCase{FluidTheme::ascii, "ascii", "ASCII Field"},
        EnumCase{FluidTheme::pulse, "pulse", "Pulse Rings"},
        EnumCase{FluidTheme::net, "net", "Net"},
        EnumCase{FluidTheme::video, "video", "Custom Video"},
    };
};

} // namespace halcyonite
