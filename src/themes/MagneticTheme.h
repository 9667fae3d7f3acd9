#pragma once
// Iron filings that line up along the field of a magnet held at the cursor,
// bent by the shared field's wake.
//
// One pass over the shared field (FieldPassTheme): "magnetic_vertex" makes the
// triangle, "magnetic_fragment" the picture; the renderer binds the field,
// force, window influence and cursor influence textures. A library without
// either function fails construction with code -31, "Missing magnetic render
// shaders".

#include <memory>
#include <utility>

#include "themes/FieldPassTheme.h"

namespace halcyonite {

class MagneticTheme final : public FieldPassTheme {
public:
    static constexpr std::string_view vertexFunction = "magnetic_vertex";
    static constexpr std::string_view fragmentFunction = "magnetic_fragment";

    // Throws ThemeEngineError (-31) or the GPU layer's error.
    MagneticTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                  gpu::PixelFormat pixelFormat)
        : FieldPassTheme(std::move(device), std::move(library), pixelFormat, vertexFunction, fragmentFunction,
                         themeEngineErrors::magneticShaders)
    {}
};

} // namespace halcyonite
