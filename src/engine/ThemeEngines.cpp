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

ThemeEngines::ThemeEngines() = default;
ThemeEngines::~ThemeEngines() = default;
ThemeEngines::ThemeEngines(ThemeEngines&&) noexcept = default;
ThemeEngines& ThemeEngines::operator=(ThemeEngines&&) noexcept = default;

ThemeEngines ThemeEngines::make(const std::shared_ptr<gpu::Device>& device,
                                const std::shared_ptr<gpu::Library>& library, gpu::PixelFormat pixelFormat)
{
    ThemeEngines engines;
    engines.contour = std::make_unique<ContourTheme>(device, library, pixelFormat);
    engines.neon = std::make_unique<NeonTheme>(device, library, pixelFormat);
    engines.smoke = std::make_unique<SmokeTheme>(device, library, pixelFormat);
    engines.magnetic = std::make_unique<MagneticTheme>(device, library, pixelFormat);
    engines.glyph = std::make_unique<GlyphTheme>(device, library, pixelFormat);
    engines.ascii = std::make_unique<AsciiTheme>(device, library, pixelFormat);
    engines.pulse = std::make_unique<PulseTheme>(device, library, pixelFormat);
    engines.net = std::make_unique<NetTheme>(device, library, pixelFormat);
    engines.liquidGlass = std::make_unique<LiquidGlassTheme>(device, library, pixelFormat);
    engines.weather = std::make_unique<WeatherTheme>(device, library, pixelFormat);
    return engines;
}

} // namespace halcyonite
