#pragma once
// The engine's render thread alone, with one drawable layer of its device,
// for tests that present frames to an item by hand. Null thread (and the
// reason) where this machine has no GL for it: the test skips then.

#include "engine/RenderThread.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/DrawableLayer.h"
#include "render/RenderingError.h"

#include <cstdint>
#include <memory>
#include <string>

namespace halcyonite::testing {

struct RenderThreadWithLayer {
    std::unique_ptr<RenderThread> render;
    std::shared_ptr<gpu::DrawableLayer> layer;
    std::string unavailable;

    RenderThreadWithLayer(std::uint32_t width, std::uint32_t height)
    {
        try {
            render = std::make_unique<RenderThread>();
        } catch (const RenderingError& error) {
            unavailable = std::string("no GL for the render thread: ") + error.what();
            return;
        }
        render->sync([&] { layer = render->renderer().device()->makeDrawableLayer(); });
        layer->setDrawableSize(width, height);
    }
    // The layer goes on the render thread, where its GL objects live.
    ~RenderThreadWithLayer()
    {
        if (render)
            render->sync([&] { layer.reset(); });
    }
};

} // namespace halcyonite::testing
