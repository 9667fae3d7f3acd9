#pragma once
// The ASCII theme's engine: a grid of characters over the desktop whose
// choice follows the shared field's brightness (random mode) or a picture's
// (image mode). It holds the pipeline ("ascii_vertex", "ascii_fragment"),
// the character atlas and the picture's texture with its size and automatic
// levels, all of which the renderer reads; everything else reaches the
// shader through the uniform block.
//
// Per frame (render thread, before the uniform fill), updateResources
// compares the active character set and font with the atlas's key and the
// picture path with the last one, and rebuilds only what changed, once: the
// key or path is stored before the rebuild, so a rebuild that fails is not
// tried again until the setting changes.
//
// - The atlas is drawn here, on the render thread (QPainter on a QImage is
//   safe off the GUI thread). An atlas that cannot be made gives a new
//   fallback texture (one opaque white pixel).
// - The picture is read and decoded on a worker thread, so a large file
//   never stalls the frames: the previous texture stays until the new one is
//   ready and is uploaded by the next updateResources. A picture that cannot
//   be read (missing, not a regular file, over 64 MiB, not an image) gives
//   the fallback texture, size 1 x 1 and neutral levels; an empty path the
//   fallback, size 0 x 0 and neutral levels.
//
// Per frame and display, encodeSimulation describes every character cell
// once (the kernel "ascii_cells": centre, size, glyph, brightness, colour,
// glow) into the display's cell texture, sized for the drawable and the
// density (AsciiCellGrid), made when the display has none or one of another
// size; the draw then reads nine cells' descriptions a pixel instead of
// working each out again. The kernel reads the field, the force and the
// picture as the draw would have, and where the cell's glyph has ink (a box
// a glyph, kept with the atlas), so a pixel works only through the cells
// whose ink or glow can reach it.
//
// Construction throws ThemeEngineError -51 ("Missing ascii render shaders")
// or -52 ("Unable to allocate ascii fallback texture"), or the GPU layer's
// error for a pipeline GL refuses.

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "themes/AsciiCellGrid.h"
#include "themes/AsciiImage.h"
#include "themes/AsciiInkBoxes.h"
#include "themes/CharacterAtlas.h"
#include "themes/PipelineTheme.h"

namespace halcyonite {

namespace gpu {
class ComputePipelineState;
} // namespace gpu

class AsciiTheme final : public PipelineTheme {
public:
    static constexpr std::string_view vertexFunction = "ascii_vertex";
    static constexpr std::string_view fragmentFunction = "ascii_fragment";
    static constexpr std::string_view cellsFunction = "ascii_cells";

    AsciiTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
               gpu::PixelFormat pixelFormat);
    ~AsciiTheme() override;

    void updateResources(const SettingsSnapshot& settings) override;
    void encodeSimulation(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                          const SimulationUniforms& uniforms, gpu::Size drawableSize) override;

    // Waits for a picture still being decoded and takes it in, as the next
    // updateResources would (render thread). For tests and screenshots.
    void finishImageLoad();

    const std::shared_ptr<gpu::Texture>& atlasTexture() const { return atlasTexture_; }
    const std::shared_ptr<gpu::Texture>& imageTexture() const { return imageTexture_; }
    const AtlasKey& atlasKey() const { return atlasKey_; }
    const QString& imagePath() const { return imagePath_; }
    // Pixels; (0, 0) without a picture or while the first one decodes.
    const std::array<float, 2>& imageSize() const { return imageSize_; }
    const AsciiImageLevels& imageLevels() const { return imageLevels_; }

private:
    struct ImageLoad;

    void rebuildAtlas(const AtlasKey& key);
    void startImageLoad(const QString& path);
    void takeImage(const platform::Expected<AsciiImage>& loaded);
    void showNoImage(bool pathGiven);
    std::shared_ptr<gpu::Texture> newFallback() const;
    std::shared_ptr<gpu::Texture> makeInkTexture(const std::vector<AsciiInkBox>& boxes) const;
    // AsciiCellGrid::forDrawable, worked out again only when one of its
    // inputs changes (it takes a power; the inputs change with the display
    // or the density, not with the frame).
    const AsciiCellGrid& cellGridFor(const SimulationUniforms& uniforms, gpu::Size drawableSize);

    std::shared_ptr<gpu::ComputePipelineState> cellsPipeline_;
    std::shared_ptr<gpu::Texture> atlasTexture_;
    std::shared_ptr<gpu::Texture> imageTexture_;
    std::shared_ptr<gpu::Texture> inkTexture_; // where each glyph of the atlas has ink (AsciiInkBoxes)
    AtlasKey atlasKey_;
    QString imagePath_;
    std::array<float, 2> imageSize_{0.0f, 0.0f};
    AsciiImageLevels imageLevels_ = kNeutralAsciiImageLevels;
    std::shared_ptr<ImageLoad> pendingImage_;
    struct CellGridInputs {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // Bit patterns, so a NaN is worked out again rather than never matching.
        std::uint32_t pointsWide = 0;
        std::uint32_t pointsHigh = 0;
        std::uint32_t density = 0;
        std::uint32_t largestTexture = 0;
        bool operator==(const CellGridInputs&) const = default;
    };
    std::optional<std::pair<CellGridInputs, AsciiCellGrid>> cellGrid_;
};

} // namespace halcyonite
