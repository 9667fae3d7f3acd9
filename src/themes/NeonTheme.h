#pragma once
// The neon theme's engine: a line of the user's text as a glowing sign. It
// holds the pipeline ("contour_vertex", the full-screen triangle the contour
// family shares, with "neon_fragment") and the sign texture: the prepared
// text drawn white in the chosen font into 1024 x 256 texels (SignText).
// Flicker, glow, tube and wire shapes, floating and sway reach the shader
// through the uniform block.
//
// updateResources (render thread, inside the neon render pass) prepares the
// text and compares the key (prepared text, font name, font size as set) with
// the last one; on a change it stores the key first (a drawing that fails is
// not retried until the key changes), draws the sign on this thread (QPainter
// on a QImage needs no GUI thread) and uploads it. A picture or texture that
// cannot be made leaves the previous texture. Sizes are compared by their bit
// patterns, so a size that is not a number does not redraw every frame.
//
// With the sign it uploads the box its ink covers (inkTexture: one rgba32f
// texel, the low corner then the high one, in shares of the sign, widened by
// what a linear sample reaches): the shader skips the bloom's and the tube's
// taps of a pixel whose disk of taps misses that box, where every tap would
// read nothing. The software rasteriser reads each tap for every pixel of a
// block, and the blank margins above, below and beside the letters were most
// of them. Until the sign is drawn the box is the whole sign, as the fallback
// texture is covered all over.
//
// Construction throws ThemeEngineError -95 ("Missing neon render shaders")
// or -96 ("Unable to allocate neon fallback texture"), or the GPU layer's
// error for a pipeline GL refuses.

#include <QImage>
#include <QString>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>

#include "themes/PipelineTheme.h"

namespace halcyonite {

class NeonTheme final : public PipelineTheme {
public:
    static constexpr std::string_view vertexFunction = "contour_vertex";
    static constexpr std::string_view fragmentFunction = "neon_fragment";

    // What the sign texture was drawn for.
    struct TextKey {
        QString text;       // prepared (SignText::prepare)
        QString fontName;   // as in the settings
        float fontSize = 0; // as in the settings, before the 24 ... 180 clamp

        friend bool operator==(const TextKey& a, const TextKey& b)
        {
            return a.text == b.text && a.fontName == b.fontName
                && std::bit_cast<std::uint32_t>(a.fontSize) == std::bit_cast<std::uint32_t>(b.fontSize);
        }
    };

    NeonTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library, gpu::PixelFormat pixelFormat);

    void updateResources(const SettingsSnapshot& settings) override;
    void encodeSimulation(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                          const SimulationUniforms& uniforms, gpu::Size drawableSize) override;

    const std::shared_ptr<gpu::Texture>& textTexture() const { return textTexture_; }
    const std::shared_ptr<gpu::Texture>& inkTexture() const { return inkTexture_; }

    // The box of `sign`'s texels with any alpha, as inkTexture holds it: in
    // shares of the picture, widened by two texels each way (a linear sample
    // reads the texel beside it). A picture without ink gives a box whose low
    // corner lies above its high one, which no disk reaches.
    static std::array<float, 4> inkBox(const QImage& sign);
    const TextKey& currentKey() const { return currentKey_; }
    // How many times the sign was drawn (a seam for tests of the key).
    int drawCount() const { return drawCount_; }

private:
    std::shared_ptr<gpu::Texture> textTexture_;
    std::shared_ptr<gpu::Texture> inkTexture_;
    TextKey currentKey_;
    int drawCount_ = 0;
    // The settings' text as last prepared: preparing walks the text's
    // graphemes, too much to do again every frame for the same text.
    QString preparedFrom_;
    QString prepared_;
    bool hasPrepared_ = false;
};

} // namespace halcyonite
