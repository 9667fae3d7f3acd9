#pragma once
// Liquid glass: the user's wallpaper image behind a moving, refracting glass
// surface, with a lens of a chosen shape that follows the cursor and cuts
// through the glass, magnifying what lies under it.
//
// "liquid_glass_vertex" makes a full-screen triangle and a fragment function
// draws the glass from the uniform block's liquid glass fields; the renderer
// binds this engine's image texture at fragment texture 0, the field, force
// and window textures at 1 ... 3 and the symbol mask at 4. There is one
// fragment function, and one pipeline, for each lens (none while the lens is
// off, else its shape) over a picture and over the aurora (pipelineRows):
// the software rasteriser works out every branch of a shader for every
// pixel, so a single function would run every lens shape, and the aurora
// under a picture. renderPipeline() is the pipeline of the lens last passed
// to updateResources and of the picture shown now; each pipeline is built
// the first time it is asked for (a compile is a start-up cost on software
// GL), and kept. The engine keeps:
//   imageTexture   the wallpaper image at its own pixel size (scaled down only
//                  past what a texture can hold), or a 1 x 1 transparent
//                  texture when there is none; the shader then paints its own
//                  backdrop
//   imageSize      that image's pixel size, (0, 0) without one; the renderer
//                  copies it into the uniform block
//   symbolTexture  the lens symbol as a 256 x 256 mask (LiquidGlassSymbolMask),
//                  or a 1 x 1 transparent texture for an empty or unknown name
//
// updateResources runs on the render thread before the uniform fill, once for
// every surface drawn. It compares the image path and the symbol name with
// the last ones seen and returns at once when both are unchanged. A new path
// is stored first (a file that fails is not read again until the path
// changes) and read in the background (LiquidGlassImageLoader); until it is
// read the previous picture stays, and the frame that finds it read uploads
// it. An empty path shows no picture at once. A file that cannot be read
// leaves a transparent texture and (0, 0). A new symbol name is drawn at
// once, whatever the lens shape and whether the lens is on.
//
// Construction looks every function up first and fails with -101 "Missing
// liquid glass render shaders" when one is missing, or with -102 "Unable to
// allocate liquid glass fallback texture". A pipeline GL refuses throws the
// GPU layer's error from renderPipeline() (asked again, it tries again).

#include <QString>

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gpu/PixelFormat.h"
#include "settings/ThemeOptions.h"
#include "themes/LiquidGlassImageLoader.h"
#include "themes/ThemeEngine.h"
#include "themes/ThemePipelineBuilder.h"

namespace halcyonite {

namespace gpu {
class Device;
class Function;
class Library;
class RenderPipelineState;
class Texture;
} // namespace gpu

class LiquidGlassTheme final : public ThemeEngine {
public:
    // One row per pipeline: the lens its fragment function works out (none
    // while the lens is off) and what lies under the glass.
    struct PipelineRow {
        std::optional<LiquidGlassLensShape> lens;
        bool overPicture;
        std::string_view fragmentFunction;
    };
    using Shape = LiquidGlassLensShape;
    static constexpr std::string_view vertexFunction = "liquid_glass_vertex";
    static constexpr std::array<PipelineRow, 12> pipelineRows{{
        {std::nullopt, false, "liquid_glass_no_lens_over_aurora"},
        {Shape::circle, false, "liquid_glass_circle_over_aurora"},
        {Shape::roundedSquare, false, "liquid_glass_rounded_square_over_aurora"},
        {Shape::hexagon, false, "liquid_glass_hexagon_over_aurora"},
        {Shape::diamond, false, "liquid_glass_diamond_over_aurora"},
        {Shape::sfSymbol, false, "liquid_glass_symbol_over_aurora"},
        {std::nullopt, true, "liquid_glass_no_lens_over_picture"},
        {Shape::circle, true, "liquid_glass_circle_over_picture"},
        {Shape::roundedSquare, true, "liquid_glass_rounded_square_over_picture"},
        {Shape::hexagon, true, "liquid_glass_hexagon_over_picture"},
        {Shape::diamond, true, "liquid_glass_diamond_over_picture"},
        {Shape::sfSymbol, true, "liquid_glass_symbol_over_picture"},
    }};

    LiquidGlassTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                     gpu::PixelFormat pixelFormat);
    ~LiquidGlassTheme() override;

    // Also takes the lens the next pipeline asked for draws.
    void updateResources(const SettingsSnapshot& settings) override;
    void encodeSimulation(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                          const SimulationUniforms& uniforms, gpu::Size drawableSize) override;

    // Waits (at most `timeout`) until the image being read is read, and
    // shows it; false when it is still being read. For a still picture: the
    // preview's snapshot, tests.
    bool finishLoadingImage(std::chrono::milliseconds timeout);

    // The pipeline of the last lens and the picture shown, built now when it
    // was not yet. Render thread (or the thread that made the engine).
    std::shared_ptr<gpu::RenderPipelineState> renderPipeline() const;
    // Whether a picture lies under the glass: one is read and shown.
    bool showsPicture() const;

    const std::shared_ptr<gpu::Texture>& imageTexture() const { return imageTexture_; }
    std::array<float, 2> imageSize() const { return imageSize_; }
    const QString& imagePath() const { return imagePath_; }
    const std::shared_ptr<gpu::Texture>& symbolTexture() const { return symbolTexture_; }
    const QString& currentSymbolName() const { return currentSymbolName_; }

private:
    void updateImage(const QString& path);
    void showDecodedImage();
    void showNoImage();
    void updateSymbol(const QString& name);

    ThemePipelineBuilder builder_;
    // liquid_glass_vertex, then each row's fragment function.
    std::vector<std::shared_ptr<gpu::Function>> functions_;
    mutable std::array<std::shared_ptr<gpu::RenderPipelineState>, pipelineRows.size()> pipelines_;
    // The lens of the last settings passed to updateResources; none while it
    // is off.
    std::optional<LiquidGlassLensShape> lens_ = LiquidGlassLensShape::circle;
    std::shared_ptr<gpu::Texture> imageTexture_;
    std::array<float, 2> imageSize_{0.0f, 0.0f};
    QString imagePath_;
    std::shared_ptr<gpu::Texture> symbolTexture_;
    QString currentSymbolName_;
    LiquidGlassImageLoader loader_;
};

} // namespace halcyonite
