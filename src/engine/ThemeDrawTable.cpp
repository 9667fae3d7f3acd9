/*
 * Turns a theme into the constant row that says how it is drawn. A row holds plain function
 * pointers, to the small getters below and to captureless lambdas, so the whole table can be built
 * at compile time although engines and textures exist only at run time. Getters and lambdas keep
 * no state: they are handed the engines and the shared resources on each call. Those that go
 * through an engine dereference its pointer, so the engine named in the row must be built before
 * they are called.
 */
#include "engine/ThemeDrawTable.h"

#include "engine/ThemeEngines.h"
#include "render/SharedFieldResources.h"
#include "themes/AsciiTheme.h"
#include "themes/ContourTheme.h"
#include "themes/GlyphTheme.h"
#include "themes/LiquidGlassTheme.h"
#include "themes/MagneticTheme.h"
#include "themes/NeonTheme.h"
#include "themes/NetTheme.h"
#include "themes/PulseTheme.h"
#include "themes/SmokeTheme.h"
#include "themes/WeatherTheme.h"

namespace halcyonite {

namespace {

using Textures = std::array<ThemeDraw::TextureOf, ThemeDraw::maxTextures>;

// Asks the resources on each call instead of remembering a texture, so a draw gets whichever field
// texture is current at that moment.
std::shared_ptr<gpu::Texture> field(const ThemeEngines&, const SharedFieldResources& r)
{
    return r.currentField();
}
std::shared_ptr<gpu::Texture> force(const ThemeEngines&, const SharedFieldResources& r)
{
    return r.forceTexture;
}
std::shared_ptr<gpu::Texture> window(const ThemeEngines&, const SharedFieldResources& r)
{
    return r.windowInfluenceTexture;
}
// Comes last, at index 3, in the rows that use it: magnetic, pulse and net.
std::shared_ptr<gpu::Texture> cursor(const ThemeEngines&, const SharedFieldResources& r)
{
    return r.cursorInfluenceTexture;
}

// Reads through e.neon, so it belongs in the neon row alone; in another row that engine might not
// be there.
std::shared_ptr<gpu::Texture> signText(const ThemeEngines& e, const SharedFieldResources&)
{
    return e.neon->textTexture();
}
std::shared_ptr<gpu::Texture> signInk(const ThemeEngines& e, const SharedFieldResources&)
{
    return e.neon->inkTexture();
}
std::shared_ptr<gpu::Texture> characterAtlas(const ThemeEngines& e, const SharedFieldResources&)
{
    return e.ascii->atlasTexture();
}
std::shared_ptr<gpu::Texture> asciiPicture(const ThemeEngines& e, const SharedFieldResources&)
{
    return e.ascii->imageTexture();
}
// As the theme's cells pass of this frame described them.
std::shared_ptr<gpu::Texture> asciiCells(const ThemeEngines&, const SharedFieldResources& r)
{
    return r.asciiCellTexture;
}

std::shared_ptr<gpu::Texture> glyphPicture(const ThemeEngines& e, const SharedFieldResources&)
{
    return e.glyph->glyphTexture();
}
// Index 0 of the liquid glass row, which shifts field, force and window to 1, 2 and 3 and puts the
// lens symbol at 4. The fragment function sees only these indices, so reordering a row means
// changing its shader too.
std::shared_ptr<gpu::Texture> wallpaperImage(const ThemeEngines& e, const SharedFieldResources&)
{
    return e.liquidGlass->imageTexture();
}
std::shared_ptr<gpu::Texture> lensSymbol(const ThemeEngines& e, const SharedFieldResources&)
{
    return e.liquidGlass->symbolTexture();
}

// Weather's three textures come from the shared resources and not from its engine; the row's
// simulate hook is handed the same resources.
std::shared_ptr<gpu::Texture> snowVeil(const ThemeEngines&, const SharedFieldResources& r)
{
    return r.weatherPrecipTexture;
}
std::shared_ptr<gpu::Texture> settledSnow(const ThemeEngines&, const SharedFieldResources& r)
{
    return r.weatherSnowAccumTexture;
}
// As the weather passes of this frame left it.
std::shared_ptr<gpu::Texture> clouds(const ThemeEngines&, const SharedFieldResources& r)
{
    return r.currentFog();
}

// Slots left out are null, and the first null ends the list: here field is index 0, window is 1,
// and 2 to 4 stay empty. A row with five textures, such as ASCII, has no null at the end, so a
// reader must also stop at maxTextures.
constexpr Textures kFieldWindow{field, window};
constexpr Textures kFieldForceWindow{field, force, window};
constexpr Textures kFieldForceWindowCursor{field, force, window, cursor};

// Themes whose pictures come from elsewhere, or which keep their own state
// (weather), leave the field as it is.
constexpr ThemeDraw noDraw(Theme theme, bool runsFieldPasses)
{
    // The empty engine and the null pipeline are what mark a row as drawing nothing.
    return ThemeDraw{theme,   std::nullopt, runsFieldPasses, nullptr, {}, ThemeDrawKind::fullScreen,
                     nullptr, nullptr,      nullptr};
}

// Values are given by position, in the order ThemeDraw declares its fields, so a new field in the
// middle shifts what follows in each row. Trailing values left out take the defaults: the contour
// row ends after its textures and so is fullScreen with no hooks. The two update hooks have the
// same type, and only their place tells them apart: magnetic's update comes right after the kind
// and runs before the fill, while neon puts a nullptr there first, so its update runs in the pass.
constexpr std::array<ThemeDraw, EnumTraits<Theme>::cases.size()> kThemeDraws{{
    noDraw(Theme::ticker, false),
    {Theme::weather, ThemeEngineKind::weather, false, [](const ThemeEngines& e) { return e.weather->renderPipeline(); },
     Textures{snowVeil, settledSnow, clouds}, ThemeDrawKind::weather,
     [](ThemeEngines& e, const SettingsSnapshot& s) { e.weather->updateResources(s); }, nullptr,
     [](ThemeEngines& e, gpu::ComputeCommandEncoder& encoder, SharedFieldResources& r, const SimulationUniforms& b,
        gpu::Size drawable) { e.weather->encodeSimulation(encoder, r, b, drawable); }},
    {Theme::math, ThemeEngineKind::contour, true,
     [](const ThemeEngines& e) { return e.contour->pipeline(Theme::math); }, kFieldWindow, ThemeDrawKind::mathCurve},
    {Theme::helix, ThemeEngineKind::contour, true,
     [](const ThemeEngines& e) { return e.contour->pipeline(Theme::helix); }, kFieldWindow,
     ThemeDrawKind::helixInstances},
    noDraw(Theme::garden, false),
    {Theme::space,
     ThemeEngineKind::contour,
     false,
     [](const ThemeEngines& e) { return e.contour->pipeline(Theme::space); },
     {}},
    {Theme::liquidGlass, ThemeEngineKind::liquidGlass, true,
     [](const ThemeEngines& e) { return e.liquidGlass->renderPipeline(); },
     Textures{wallpaperImage, field, force, window, lensSymbol}, ThemeDrawKind::fullScreen,
     [](ThemeEngines& e, const SettingsSnapshot& s) { e.liquidGlass->updateResources(s); }},
    {Theme::tide, ThemeEngineKind::contour, true,
     [](const ThemeEngines& e) { return e.contour->pipeline(Theme::tide); }, kFieldWindow, ThemeDrawKind::tideWaterline,
     nullptr, nullptr,
     [](ThemeEngines& e, gpu::ComputeCommandEncoder& encoder, SharedFieldResources&, const SimulationUniforms& b,
        gpu::Size drawable) { e.contour->encodeTideWaterline(encoder, b, drawable); }},
    {Theme::neon, ThemeEngineKind::neon, true, [](const ThemeEngines& e) { return e.neon->renderPipeline(); },
     Textures{field, window, signText, signInk}, ThemeDrawKind::fullScreen, nullptr,
     [](ThemeEngines& e, const SettingsSnapshot& s) { e.neon->updateResources(s); }},
    {Theme::contour, ThemeEngineKind::contour, true,
     [](const ThemeEngines& e) { return e.contour->pipeline(Theme::contour); }, kFieldWindow},
    {Theme::smoke, ThemeEngineKind::smoke, true, [](const ThemeEngines& e) { return e.smoke->renderPipeline(); },
     kFieldForceWindow},
    {Theme::magnetic, ThemeEngineKind::magnetic, true,
     [](const ThemeEngines& e) { return e.magnetic->renderPipeline(); }, kFieldForceWindowCursor,
     ThemeDrawKind::fullScreen, [](ThemeEngines& e, const SettingsSnapshot& s) { e.magnetic->updateResources(s); }},
    {Theme::glyphs, ThemeEngineKind::glyph, true, [](const ThemeEngines& e) { return e.glyph->renderPipeline(); },
     Textures{field, force, window, glyphPicture}, ThemeDrawKind::glyphSwarm, nullptr,
     [](ThemeEngines& e, const SettingsSnapshot& s) { e.glyph->updateResources(s); },
     [](ThemeEngines& e, gpu::ComputeCommandEncoder& encoder, SharedFieldResources& r, const SimulationUniforms& b,
        gpu::Size drawable) { e.glyph->encodeSimulation(encoder, r, b, drawable); }},
    {Theme::ascii, ThemeEngineKind::ascii, true, [](const ThemeEngines& e) { return e.ascii->renderPipeline(); },
     Textures{field, force, characterAtlas, asciiPicture, asciiCells}, ThemeDrawKind::fullScreen,
     [](ThemeEngines& e, const SettingsSnapshot& s) { e.ascii->updateResources(s); }, nullptr,
     [](ThemeEngines& e, gpu::ComputeCommandEncoder& encoder, SharedFieldResources& r, const SimulationUniforms& b,
        gpu::Size drawable) { e.ascii->encodeSimulation(encoder, r, b, drawable); }},
    {Theme::pulse, ThemeEngineKind::pulse, true, [](const ThemeEngines& e) { return e.pulse->renderPipeline(); },
     kFieldForceWindowCursor},
    {Theme::net, ThemeEngineKind::net, true, [](const ThemeEngines& e) { return e.net->renderPipeline(); },
     kFieldForceWindowCursor},
    noDraw(Theme::video, false),
}};

// One row a theme, at the theme's case index.
constexpr bool rowsFollowTheEnumeration()
{
    // With the ticker and weather rows swapped, index 0 would hold the value 1 and the check would
    // fail. A theme added without a row fails too: the array is sized by the enumeration, so its
    // last row is zero-filled and names theme 0 at a higher index.
    for (std::size_t i = 0; i < kThemeDraws.size(); ++i) {
        if (static_cast<std::size_t>(kThemeDraws[i].theme) != i)
            return false;
    }
    return true;
}
// themeDraw() indexes without searching, so a misplaced row has to stop the build here.
static_assert(rowsFollowTheEnumeration());

} // namespace

// The row lives as long as the program, so callers may keep the reference. The theme must be one
// of the enumeration's cases.
const ThemeDraw& themeDraw(Theme theme)
{
    return kThemeDraws[static_cast<std::size_t>(theme)];
}

} // namespace halcyonite
