#pragma once
// Liquid glass: the user's wallpaper image behind a moving, refracting glass
// surface, with a lens of a chosen shape that follows the cursor and cuts
// through the glass, magnifying what lies under it.
//
// "liquid_glass_vertex" makes a full-screen triangle and
// "liquid_glass_fragment" draws the glass from the uniform block's liquid
// glass fields; the renderer binds this engine's image texture at fragment
// texture 0, the field, force and window textures at 1 ... 3 and the symbol
// mask at 4. The engine keeps:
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
// Construction fails with -101 "Missing liquid glass render shaders" or -102
// "Unable to allocate liquid glass fallback texture".

#include <QString>

#include <array>
#include <chrono>
#include <memory>
#include <string_view>

#include "themes/LiquidGlassImageLoader.h"
#include "themes/PipelineTheme.h"

namespace halcyonite {

class LiquidGlassTheme final : public PipelineTheme {
public:
    static constexpr std::string_view vertexFunction = "liquid_glass_vertex";
    static constexpr std::string_view fragmentFunction = "liquid_glass_fragment";

    LiquidGlassTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                     gpu::PixelFormat pixelFormat);
    ~LiquidGlassTheme() override;

    void updateResources(const SettingsSnapshot& settings) override;
    void encodeSimulation(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                          const SimulationUniforms& uniforms, gpu::Size drawableSize) override;

    // Waits (at most `timeout`) until the image being read is read, and
    // shows it; false when it is still being read. For a still picture: the
    // preview's snapshot, tests.
    bool finishLoadingImage(std::chrono::milliseconds timeout);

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

    std::shared_ptr<gpu::Texture> imageTexture_;
    std::array<float, 2> imageSize_{0.0f, 0.0f};
    QString imagePath_;
    std::shared_ptr<gpu::Texture> symbolTexture_;
    QString currentSymbolName_;
    LiquidGlassImageLoader loader_;
};

} // namespace halcyonite
