#pragma once
// One display's shared field: the textures the field passes write and the
// themes read, the textures and buffers of the weather simulation, and the
// glyph swarm's buffers. Every such texture is an r16Float grid of gridSize
// cells, read and written by kernels and sampled by draws; every one starts
// at zero. The two ping-pong pairs swap roles through a flag instead of
// copying.
//
// The ASCII theme keeps its cell texture here too (what each character cell
// shows this frame, sized by the drawable and the density, not gridSize): the
// theme makes it on its first frame on the display and again when its size
// changes.

#include <cstddef>
#include <memory>

#include "render/DisplayContext.h"

namespace halcyonite {

namespace gpu {
class Buffer;
class Texture;
} // namespace gpu

struct SharedFieldResources {
    // Forty bytes a drop or flake at the largest counts (640 drops, 512 flakes).
    static constexpr std::size_t rainBufferLength = 25'600;
    static constexpr std::size_t snowBufferLength = 20'480;
    static constexpr std::size_t lightningStateBufferLength = 32;

    GridSize gridSize;
    std::shared_ptr<gpu::Texture> sdfTexture; // distance to the windows
    std::shared_ptr<gpu::Texture> windowInfluenceTexture;
    std::shared_ptr<gpu::Texture> cursorInfluenceTexture;
    std::shared_ptr<gpu::Texture> forceTexture;   // force injected this frame
    std::shared_ptr<gpu::Texture> scalarTextureA; // the field, ping-pong pair
    std::shared_ptr<gpu::Texture> scalarTextureB;
    bool useAAsSource = true; // scalarTextureA holds the current field
    std::shared_ptr<gpu::Texture> weatherPrecipTexture;
    std::shared_ptr<gpu::Texture> weatherSnowAccumTexture;
    std::shared_ptr<gpu::Texture> weatherLightningTexture;
    std::shared_ptr<gpu::Texture> weatherFogTextureA; // fog, ping-pong pair
    std::shared_ptr<gpu::Texture> weatherFogTextureB;
    bool useAAsWeatherFogSource = true; // weatherFogTextureA holds the current fog
    std::shared_ptr<gpu::Buffer> weatherRainBuffer;
    std::shared_ptr<gpu::Buffer> weatherSnowBuffer;
    std::shared_ptr<gpu::Buffer> weatherLightningStateBuffer;
    std::shared_ptr<gpu::Texture> asciiCellTexture; // rgba32Float; none until the theme draws
    // The glyph swarm's items placed this frame (rgba32Float) and each tile's
    // list of them (GlyphSwarmLayout); made by the glyph engine on its first
    // frame here and made larger when a drawable needs more.
    std::shared_ptr<gpu::Texture> glyphItemTexture;
    std::shared_ptr<gpu::Buffer> glyphTileBuffer;

    // The field the draws read and the next integration starts from.
    const std::shared_ptr<gpu::Texture>& currentField() const { return useAAsSource ? scalarTextureA : scalarTextureB; }
    const std::shared_ptr<gpu::Texture>& otherField() const { return useAAsSource ? scalarTextureB : scalarTextureA; }
    const std::shared_ptr<gpu::Texture>& currentFog() const
    {
        return useAAsWeatherFogSource ? weatherFogTextureA : weatherFogTextureB;
    }
};

} // namespace halcyonite
