#include "engine/ThemeDrawTable.h"

#include "engine/SharedFieldResources.h"
#include "engine/ThemeEngines.h"

namespace halcyonite {

namespace {

// Themes whose pictures come from elsewhere, or which keep their own state
// (weather), leave the field as it is.
constexpr ThemeDraw noDraw(FluidTheme theme, bool runsFieldPasses)
{
    return ThemeDraw{theme, runsFieldPasses, nullptr, {}, ThemeDrawKind::fullScreen, nullptr, nullptr};
}

// No engine is built yet: every theme only clears its drawable for now.
constexpr std::array<ThemeDraw, EnumTraits<FluidTheme>::cases.size()> kThemeDraws{{
    noDraw(FluidTheme::ticker, false),
    noDraw(FluidTheme::weather, false),
    noDraw(FluidTheme::math, true),
    noDraw(FluidTheme::helix, true),
    noDraw(FluidTheme::garden, false),
    noDraw(FluidTheme::space, false),
    noDraw(FluidTheme::liquidGlass, true),
    noDraw(FluidTheme::tide, true),
    noDraw(FluidTheme::neon, true),
    noDraw(FluidTheme::contour, true),
    noDraw(FluidTheme::smoke, true),
    noDraw(FluidTheme::magnetic, true),
    noDraw(FluidTheme::glyphs, true),
    noDraw(FluidTheme::ascii, true),
    noDraw(FluidTheme::pulse, true),
    noDraw(FluidTheme::net, true),
    noDraw(FluidTheme::video, false),
}};

// One row a theme, at the theme's case index.
constexpr bool rowsFollowTheEnumeration()
{
    for (std::size_t i = 0; i < kThemeDraws.size(); ++i) {
        if (static_cast<std::size_t>(kThemeDraws[i].theme) != i)
            return false;
    }
    return true;
}
static_assert(rowsFollowTheEnumeration());

} // namespace

const ThemeDraw& themeDraw(FluidTheme theme)
{
    return kThemeDraws[static_cast<std::size_t>(theme)];
}

} // namespace halcyonite
