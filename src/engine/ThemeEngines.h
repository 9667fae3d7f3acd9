#pragma once
// The theme engines the renderer owns. Built all at once, at set-up, in a
// fixed order (contour, neon, smoke, magnetic, glyph, ASCII, pulse, net,
// liquid glass, weather): the first engine that fails stops the rest and its
// error is passed on unchanged; the engines already made are let go with it.
// Or one at a time, when a theme first needs its engine (a lighter start:
// each engine compiles its shaders when made; the contour engine, which draws
// five themes, then compiles only the pipeline of the theme it is made for,
// and each other on its first frame).
//
// An engine joins in three places: its member here, its lines in make() and
// makeEngine(), and its row in the theme draw table (ThemeDrawTable.cpp).
// Until then its theme draws nothing: the drawable is only cleared. No
// stand-in is drawn.

#include <memory>
#include <optional>

#include "platform/gpu/PixelFormat.h"
#include "settings/Theme.h"

namespace halcyonite {

namespace gpu {
class Device;
class Library;
} // namespace gpu

class AsciiTheme;
class ContourTheme;
class GlyphTheme;
class LiquidGlassTheme;
class MagneticTheme;
class NeonTheme;
class NetTheme;
class PulseTheme;
class SmokeTheme;
class WeatherTheme;

// One value an engine, in the order make() builds them.
enum class ThemeEngineKind { contour, neon, smoke, magnetic, glyph, ascii, pulse, net, liquidGlass, weather };

struct ThemeEngines {
    ThemeEngines();
    ~ThemeEngines();
    ThemeEngines(ThemeEngines&&) noexcept;
    ThemeEngines& operator=(ThemeEngines&&) noexcept;

    // Every engine. Throws the first engine's error (ThemeEngineError or the
    // GPU layer's).
    static ThemeEngines make(const std::shared_ptr<gpu::Device>& device, const std::shared_ptr<gpu::Library>& library,
                             gpu::PixelFormat pixelFormat);
    // Makes the one engine unless it is there, for `theme` (one of its
    // themes); throws its error, and then leaves it absent.
    void makeEngine(ThemeEngineKind kind, const std::shared_ptr<gpu::Device>& device,
                    const std::shared_ptr<gpu::Library>& library, gpu::PixelFormat pixelFormat,
                    std::optional<Theme> theme = std::nullopt);
    bool has(ThemeEngineKind kind) const;
    // Lets the one engine go (its GL objects with it); makeEngine builds it
    // anew.
    void release(ThemeEngineKind kind);

    std::unique_ptr<ContourTheme> contour; // contour, math, helix, tide, space
    std::unique_ptr<NeonTheme> neon;
    std::unique_ptr<SmokeTheme> smoke;
    std::unique_ptr<MagneticTheme> magnetic;
    std::unique_ptr<GlyphTheme> glyph;
    std::unique_ptr<AsciiTheme> ascii;
    std::unique_ptr<PulseTheme> pulse;
    std::unique_ptr<NetTheme> net;
    std::unique_ptr<LiquidGlassTheme> liquidGlass;
    std::unique_ptr<WeatherTheme> weather;
};

} // namespace halcyonite
