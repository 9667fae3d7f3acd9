#pragma once
// Waits, for a bounded time, for the renderer to answer a capture request
// (the picture of a scene being saved when its window cannot be read).
//
// The request's completion and the waiting caller share the answer's state,
// so an answer that comes after the caller gave up lands in state that is
// still alive and is simply dropped with it; nothing the caller owned is
// touched. The renderer keeps an unanswered request until its next frame of
// that display, or until a newer request replaces it.

#include "engine/PreviewCaptureRequest.h"

#include <QImage>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace halcyonite {

class PreviewCaptureWait {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{900};

    // Hands `submit` a request for the next frame of `displayID` and waits
    // for its answer: the image, or none when it is null or does not come in
    // time. Never call it on the thread that answers (it would wait for a
    // frame that cannot run).
    static std::optional<QImage> request(std::uint32_t displayID,
                                         const std::function<void(PreviewCaptureRequest)>& submit,
                                         std::chrono::steady_clock::duration timeout = defaultTimeout);
};

} // namespace halcyonite
