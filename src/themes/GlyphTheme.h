#pragma once
// The glyph swarm: many copies of one small picture (an emoji, a system
// symbol, a shape or a letter) drifting with the shared field and scattering,
// growing and turning around the cursor.
//
// Each frame, for each surface, encodeSimulation places the items once
// ("glyph_place", one thread a cell of the swarm's grid) and lists, for each
// tile of 16 x 16 pixels, the items that may cover it ("glyph_bin"), into
// the surface's glyphItemTexture and glyphTileBuffer (laid out by
// GlyphSwarmLayout for the drawable, made or made larger here). In the
// render pass, bindSwarm hands the draw those buffers and their layout, and
// "glyph_vertex" / "glyph_fragment" draw one full-screen triangle in which
// each pixel goes through its tile's list only. The picture comes from one
// 128 x 128 texture that this engine draws on the CPU (GlyphPicture) and
// uploads whenever the chosen item changes; the renderer binds it at fragment
// texture 3, after the field, force and window textures.
//
// updateResources runs on the render thread inside the glyph theme's render
// pass, once for every surface drawn. It returns at once when the snapshot's
// item choices are those of the last key, or the GlyphKey built from them
// equals the last one. Otherwise it stores the key first (a picture that
// cannot be drawn is not tried again until the item changes), draws the
// picture right there (QPainter on a QImage, no hop to the GUI thread) and
// uploads it. A picture that cannot be drawn or uploaded leaves the previous
// texture in place.
//
// Until the first item differs from the initial key (an empty emoji) the
// texture is the 1 x 1 opaque white fallback. Construction fails with -41
// "Missing glyph render shaders" (a missing kernel too) or
// -42 "Unable to allocate glyph fallback texture"; a pipeline GL refuses
// passes the GPU layer's error on unchanged. When a surface's buffers cannot
// be made, its frame places nothing and bindSwarm says so: the draw is left
// out and the surface only cleared.

#include <memory>
#include <optional>
#include <string_view>

#include "themes/GlyphKey.h"
#include "themes/GlyphSwarmLayout.h"
#include "themes/PipelineTheme.h"

namespace halcyonite {

namespace gpu {
class ComputePipelineState;
class RenderCommandEncoder;
} // namespace gpu

class GlyphTheme final : public PipelineTheme {
public:
    static constexpr std::string_view vertexFunction = "glyph_vertex";
    static constexpr std::string_view fragmentFunction = "glyph_fragment";
    static constexpr std::string_view placeFunction = "glyph_place";
    static constexpr std::string_view binFunction = "glyph_bin";
    static constexpr int glyphTextureSize = 128;

    GlyphTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
               gpu::PixelFormat pixelFormat);

    void updateResources(const SettingsSnapshot& settings) override;
    void encodeSimulation(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                          const SimulationUniforms& uniforms, gpu::Size drawableSize) override;
    // Binds the items and lists encodeSimulation made for this surface and
    // their layout (fragment buffers 3 and 4, bytes 5); false, binding
    // nothing, when it could not make them: the draw is then left out.
    bool bindSwarm(gpu::RenderCommandEncoder& encoder, const SharedFieldResources& resources,
                   const SimulationUniforms& uniforms, gpu::Size drawableSize) const;
    static GlyphSwarmLayout layoutFor(const SimulationUniforms& uniforms, gpu::Size drawableSize);

    const std::shared_ptr<gpu::Texture>& glyphTexture() const { return glyphTexture_; }
    const GlyphKey& currentKey() const { return currentKey_; }

private:
    // layoutFor, remembered for the last surface: the passes and the draw of
    // a frame ask for the same one.
    const GlyphSwarmLayout& layoutOf(const SimulationUniforms& uniforms, gpu::Size drawableSize) const;

    struct LaidOut {
        gpu::Size drawableSize;
        float pointsWide = 0.0f;
        float pointsHigh = 0.0f;
        GlyphSwarmLayout layout;
    };
    mutable std::optional<LaidOut> laidOut_;
    std::shared_ptr<gpu::ComputePipelineState> placePipeline_;
    std::shared_ptr<gpu::ComputePipelineState> binPipeline_;
    std::shared_ptr<gpu::Texture> glyphTexture_;
    GlyphKey currentKey_;
    // The letter and case currentKey_ was last checked against, as set
    // (the key holds the letter in its case); none before the first frame.
    struct KeySettings {
        QString letter;
        bool uppercase = false;
    };
    std::optional<KeySettings> keySettings_;
};

} // namespace halcyonite
