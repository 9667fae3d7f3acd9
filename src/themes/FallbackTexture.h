#pragma once
// The 1 x 1 texture an engine samples until its real content exists, and
// again when that content cannot be built: rgba8Unorm, shader-read, one
// pixel. Opaque white for most engines; the liquid glass engine's is
// transparent black, so a missing picture shows nothing rather than white.

#include <array>
#include <cstdint>
#include <memory>

namespace halcyonite {

namespace gpu {
class Device;
class Texture;
} // namespace gpu

using RGBAPixel = std::array<std::uint8_t, 4>;

inline constexpr RGBAPixel kFallbackOpaqueWhite{255, 255, 255, 255};
inline constexpr RGBAPixel kFallbackTransparent{0, 0, 0, 0};

// Null when the device cannot make it; the engine then throws its own
// fallback-texture error (ThemeEngineError::fallbackTexture).
std::shared_ptr<gpu::Texture> makeFallbackTexture(gpu::Device& device, RGBAPixel pixel = kFallbackOpaqueWhite);

} // namespace halcyonite
