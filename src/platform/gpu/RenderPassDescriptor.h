#pragma once

#include <memory>

#include "platform/gpu/Texture.h"

namespace halcyonite::gpu {

enum class LoadAction { dontCare, load, clear };
enum class StoreAction { dontCare, store };

struct ClearColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
};

struct RenderPassColorAttachmentDescriptor {
    std::shared_ptr<Texture> texture;
    LoadAction loadAction = LoadAction::dontCare; // GL keeps the old pixels for dontCare
    StoreAction storeAction = StoreAction::store; // GL always stores
    ClearColor clearColor;
};

// Where a render pass draws: colour attachment 0 only (the engine draws into
// one drawable per pass and needs no depth).
struct RenderPassDescriptor {
    RenderPassColorAttachmentDescriptor colorAttachment;
};

enum class PrimitiveType { point, line, lineStrip, triangle, triangleStrip };

// A viewport in pixels, origin at the top left of the attachment.
struct Viewport {
    double originX = 0.0;
    double originY = 0.0;
    double width = 0.0;
    double height = 0.0;
    double znear = 0.0;
    double zfar = 1.0;
};

} // namespace halcyonite::gpu
