#include "engine/ThemeDrawTable.h"

#include "engine/SharedFieldResources.h"
#include "engine/ThemeEngines.h"
#include "themes/ContourTheme.h"

namespace halcyonite {

namespace {

using Textures = std::array<ThemeDraw::TextureOf, ThemeDraw::maxTextures>;

std::shared_ptr<gpu::Texture> field(const ThemeEngines&, const SharedFieldResources& r)
{
    return r.currentField();
}
std::shared_ptr<gpu::Texture> window(const ThemeEngines&, const SharedFieldResources& r)
{
    return r.windowInfluenceTexture;
}

constexpr Textures kFieldWindow{field, window};

// Themes whose pictures come from elsewhere, or which keep their own state
// (weather), leave the field as it is.
constexpr ThemeDraw noDraw(FluidTheme theme, bool runsFieldPasses)
{
    return ThemeDraw{theme, runsFieldPasses, nullptr, {}, ThemeDrawKind::fullScreen, nullptr, nullptr, nullptr};
}

constexpr std::array<ThemeDraw, EnumTraits<FluidTheme>::cases.size()> kThemeDraws{{
    noDraw(FluidTheme::ticker, false),
    // The weather engine is not built yet: no compute passes, nothing drawn.
    noDraw(FluidTheme::weather, false),
    {FluidTheme::math, true, [](const ThemeEngines& e) { return e.contour->mathRenderPipeline(); }, kFieldWindow,
     ThemeDrawKind::mathCurve},
    {FluidTheme::helix, true, [](const ThemeEngines& e) { return e.contour->helixRenderPipeline(); }, kFieldWindow,
     ThemeDrawKind::helixInstances},
    noDraw(FluidTheme::garden, false),
    {FluidTheme::space, false, [](const ThemeEngines& e) { return e.contour->spaceRenderPipeline(); }, {}},
    // The liquid glass engine is not built yet (textures: image, field,
    // force, window, symbol).
    noDraw(FluidTheme::liquidGlass, true),
    {FluidTheme::tide, true, [](const ThemeEngines& e) { return e.contour->tideRenderPipeline(); }, kFieldWindow},
    // The neon engine is not built yet (textures: field, window, sign text).
    noDraw(FluidTheme::neon, true),
    {FluidTheme::contour, true, [](const ThemeEngines& e) { return e.contour->renderPipeline(); }, kFieldWindow},
    // Engines not built yet: smoke (field, force, window), magnetic (field,
    // force, window, cursor), glyph (field, force, window, glyph; refreshed
    // in the pass), ASCII (field, force, atlas, image; refreshed before the
    // fill), pulse and net (field, force, window, cursor).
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
