#pragma once
// One display as the renderer draws it: the display's context and the
// drawable layer its desktop window shows. A value record: copying it shares
// the layer. The display manager makes one per screen and adds the window and
// views that show the layer; the renderer needs only these two.

#include <cstdint>
#include <memory>
#include <vector>

#include "render/DisplayContext.h"

namespace halcyonite {

namespace gpu {
class DrawableLayer;
}

struct DisplaySurface {
    DisplayContext context;
    // The display's drawable layer (two bgra8 drawables, not opaque).
    std::shared_ptr<gpu::DrawableLayer> layer;
};

// Every display's surface as the render thread reads them: taken together
// with the revision that moves whenever the set or a context changes.
struct DisplaySurfaceTable {
    std::vector<DisplaySurface> surfaces; // in screen order
    std::uint64_t revision = 0;
};

} // namespace halcyonite
