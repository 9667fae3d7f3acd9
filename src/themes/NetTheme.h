#pragma once
// A stretched net that dents under the cursor, ripples after it and sways in
// slow waves.
//
// One pass over the shared field (FieldPassTheme): "net_vertex" makes the
// triangle, "net_fragment" the picture; the renderer binds the field, force,
// window influence and cursor influence textures. A library without either
// function fails construction with code -91, "Missing net render shaders".

#include <memory>
#include <utility>

#include "themes/FieldPassTheme.h"

namespace halcyonite {

class NetTheme final : public FieldPassTheme {
public:
    static constexpr std::string_view vertexFunction = "net_vertex";
    static constexpr std::string_view fragmentFunction = "net_fragment";

    // Throws ThemeEngineError (-91) or the GPU layer's error.
    NetTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library, gpu::PixelFormat pixelFormat)
        : FieldPassTheme(std::move(device), std::move(library), pixelFormat, vertexFunction, fragmentFunction,
                         themeEngineErrors::netShaders)
    {}
};

} // namespace halcyonite
