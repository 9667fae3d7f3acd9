#pragma once
// A drifting body of smoke with fine particles, stirred by the shared field.
//
// One pass over the shared field (FieldPassTheme): "smoke_vertex" makes the
// triangle, "smoke_fragment" the picture; the renderer binds the field, force
// and window influence textures. A library without either function fails
// construction with code -21, "Missing smoke render shaders".

#include <memory>
#include <utility>

#include "themes/FieldPassTheme.h"

namespace halcyonite {

class SmokeTheme final : public FieldPassTheme {
public:
    static constexpr std::string_view vertexFunction = "smoke_vertex";
    static constexpr std::string_view fragmentFunction = "smoke_fragment";

    // Throws ThemeEngineError (-21) or the GPU layer's error.
    SmokeTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library, gpu::PixelFormat pixelFormat)
        : FieldPassTheme(std::move(device), std::move(library), pixelFormat, vertexFunction, fragmentFunction,
                         themeEngineErrors::smokeShaders)
    {}
};

} // namespace halcyonite
