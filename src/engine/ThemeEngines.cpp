#include "engine/ThemeEngines.h"

#include "themes/ContourTheme.h"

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
    return engines;
}

} // namespace halcyonite
