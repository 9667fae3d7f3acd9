/*
 * Turns the renderer's callback into a blocking call: the completion fills a shared answer and
 * wakes the caller, which waits for it until a deadline.
 */
#include "engine/PreviewCaptureWait.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace halcyonite {

namespace {

struct Answer {
    std::mutex mutex;
    std::condition_variable answered;
    bool hasAnswer = false;
    QImage image;
};

} // namespace

std::optional<QImage> PreviewCaptureWait::request(std::uint32_t displayID,
                                                  const std::function<void(PreviewCaptureRequest)>& submit,
                                                  std::chrono::steady_clock::duration timeout)
{
    // Fixed before submit, so time spent in submit counts against the timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto answer = std::make_shared<Answer>();
    PreviewCaptureRequest request;
    request.displayID = displayID;
    request.completion = [answer](QImage image) {
        const std::lock_guard lock(answer->mutex);
        answer->image = std::move(image);
        answer->hasAnswer = true;
        answer->answered.notify_all();
    };
    submit(std::move(request));

    // The lock is taken only after submit, and the flag is checked before sleeping, so an answer
    // given inside submit is neither blocked nor missed.
    std::unique_lock lock(answer->mutex);
    if (!answer->answered.wait_until(lock, deadline, [&] { return answer->hasAnswer; }))
        return std::nullopt;
    if (answer->image.isNull())
        return std::nullopt;
    return std::move(answer->image);
}

} // namespace halcyonite
