/*
 * Makes, finds and drops the theme engines, each held in its own owning pointer, where null means
 * not built. make() fills all of them by calling makeEngine() once per kind, and the same call
 * later builds a single engine or brings back one that release() dropped. The three switches must
 * cover the same kinds, so a new engine needs a case in each as well as a place in make()'s list.
 */
#include "engine/ThemeEngines.h"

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

// Leaves a filled slot alone, so a repeated call costs nothing. If the constructor throws, the
// assignment never happens and the slot stays empty, ready for another try.
template <typename Engine>
void makeOnce(std::unique_ptr<Engine>& slot, const std::shared_ptr<gpu::Device>& device,
              const std::shared_ptr<gpu::Library>& library, gpu::PixelFormat pixelFormat)
{
    if (!slot)
        slot = std::make_unique<Engine>(device, library, pixelFormat);
}

} // namespace

// Defaulted here and not in the header: destroying or replacing a unique_ptr needs the complete
// engine type, and the header only forward-declares them.
ThemeEngines::ThemeEngines() = default;
ThemeEngines::~ThemeEngines() = default;
ThemeEngines::ThemeEngines(ThemeEngines&&) noexcept = default;
ThemeEngines& ThemeEngines::operator=(ThemeEngines&&) noexcept = default;

ThemeEngines ThemeEngines::make(const std::shared_ptr<gpu::Device>& device,
                                const std::shared_ptr<gpu::Library>& library, gpu::PixelFormat pixelFormat)
{
    // A local object owns the engines while they are made, so an exception from a later one
    // destroys the earlier ones on the way out.
    ThemeEngines engines;
    // No theme is passed, so the contour engine is made with nullopt here.
    for (const ThemeEngineKind kind :
         {ThemeEngineKind::contour, ThemeEngineKind::neon, ThemeEngineKind::smoke, ThemeEngineKind::magnetic,
          ThemeEngineKind::glyph, ThemeEngineKind::ascii, ThemeEngineKind::pulse, ThemeEngineKind::net,
          ThemeEngineKind::liquidGlass, ThemeEngineKind::weather})
        engines.makeEngine(kind, device, library, pixelFormat);
    return engines;
}

void ThemeEngines::makeEngine(ThemeEngineKind kind, const std::shared_ptr<gpu::Device>& device,
                              const std::shared_ptr<gpu::Library>& library, gpu::PixelFormat pixelFormat,
                              std::optional<Theme> theme)
{
    switch (kind) {
    case ThemeEngineKind::contour:
        // Contour stands apart from makeOnce because its constructor also takes the theme. When
        // the engine already exists, `theme` is ignored.
        if (!contour)
            contour = std::make_unique<ContourTheme>(device, library, pixelFormat, theme);
        return;
    case ThemeEngineKind::neon: return makeOnce(neon, device, library, pixelFormat);
    case ThemeEngineKind::smoke: return makeOnce(smoke, device, library, pixelFormat);
    case ThemeEngineKind::magnetic: return makeOnce(magnetic, device, library, pixelFormat);
    case ThemeEngineKind::glyph: return makeOnce(glyph, device, library, pixelFormat);
    case ThemeEngineKind::ascii: return makeOnce(ascii, device, library, pixelFormat);
    case ThemeEngineKind::pulse: return makeOnce(pulse, device, library, pixelFormat);
    case ThemeEngineKind::net: return makeOnce(net, device, library, pixelFormat);
    case ThemeEngineKind::liquidGlass: return makeOnce(liquidGlass, device, library, pixelFormat);
    case ThemeEngineKind::weather: return makeOnce(weather, device, library, pixelFormat);
    }
}

bool ThemeEngines::has(ThemeEngineKind kind) const
{
    switch (kind) {
    case ThemeEngineKind::contour: return contour != nullptr;
    case ThemeEngineKind::neon: return neon != nullptr;
    case ThemeEngineKind::smoke: return smoke != nullptr;
    case ThemeEngineKind::magnetic: return magnetic != nullptr;
    case ThemeEngineKind::glyph: return glyph != nullptr;
    case ThemeEngineKind::ascii: return ascii != nullptr;
    case ThemeEngineKind::pulse: return pulse != nullptr;
    case ThemeEngineKind::net: return net != nullptr;
    case ThemeEngineKind::liquidGlass: return liquidGlass != nullptr;
    case ThemeEngineKind::weather: return weather != nullptr;
    }
    // Reached only by a value outside the enumeration, since each case returns.
    return false;
}

// Resetting an empty slot does nothing, so releasing twice is harmless. The slot is the engine's
// sole owner: raw pointers or references to the engine dangle afterwards, and the draw table's
// functions for it must not be called until it is built again.
void ThemeEngines::release(ThemeEngineKind kind)
{
    switch (kind) {
    case ThemeEngineKind::contour: contour.reset(); return;
    case ThemeEngineKind::neon: neon.reset(); return;
    case ThemeEngineKind::smoke: smoke.reset(); return;
    case ThemeEngineKind::magnetic: magnetic.reset(); return;
    case ThemeEngineKind::glyph: glyph.reset(); return;
    case ThemeEngineKind::ascii: ascii.reset(); return;
    case ThemeEngineKind::pulse: pulse.reset(); return;
    case ThemeEngineKind::net: net.reset(); return;
    case ThemeEngineKind::liquidGlass: liquidGlass.reset(); return;
    case ThemeEngineKind::weather: weather.reset(); return;
    }
}

} // namespace halcyonite
