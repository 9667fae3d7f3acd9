#pragma once
// A waiting request for a picture of one display's next frame (the preview
// image of a scene being saved). The renderer answers it exactly once, from
// the first frame it draws for that display: with the finished frame, or with
// a null image when it cannot copy it.

#include <QImage>

#include <cstdint>
#include <functional>

namespace halcyonite {

struct PreviewCaptureRequest {
    std::uint32_t displayID = 0;
    // Called on the render thread, without the renderer's capture lock held.
    std::function<void(QImage)> completion;
};

} // namespace halcyonite
