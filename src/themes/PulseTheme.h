#pragma once
// Rings that spread from the cursor (and, under autopilot, from the points it
// wanders through).
//
// One pass over the shared field (FieldPassTheme): "pulse_vertex" makes the
// triangle, "pulse_fragment" the picture; the renderer binds the field, force,
// window influence and cursor influence textures. A library without either
// function fails construction with code -71, "Missing pulse render shaders".

#include <memory>
#include <utility>

#include "themes/FieldPassTheme.h"

namespace halcyonite {

class PulseTheme final : public FieldPassTheme {
public:
    static constexpr std::string_view vertexFunction = "pulse_vertex";
    static constexpr std::string_view fragmentFunction = "pulse_fragment";

    // Throws ThemeEngineError (-71) or the GPU layer's error.
    PulseTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library, gpu::PixelFormat pixelFormat)
        : FieldPassTheme(std::move(device), std::move(library), pixelFormat, vertexFunction, fragmentFunction,
                         themeEngineErrors::pulseShaders)
    {}
};

} // namespace halcyonite
