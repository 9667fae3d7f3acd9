// Waiting for the renderer's picture of a display, for a scene being saved:
// bounded at 0.9 s, and an answer that comes after the waiter gave up lands
// in state that is still alive.
#include "engine/PreviewCaptureWait.h"

#include "support/RenderHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

using namespace halcyonite;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

QImage smallImage()
{
    QImage image(4, 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

} // namespace

TEST(PreviewCaptureWait, ARendererThatNeverAnswersTimesOutAtNineTenthsOfASecond)
{
    std::optional<PreviewCaptureRequest> kept;
    const auto start = Clock::now();
    const auto image = PreviewCaptureWait::request(7, [&](PreviewCaptureRequest r) { kept = std::move(r); });
    const double waited = secondsSince(start);
    EXPECT_FALSE(image);
    EXPECT_GE(waited, 0.89);
    EXPECT_LT(waited, 5.0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->displayID, 7u);

    // The renderer answers long after: the completion must find its state.
    kept->completion(smallImage());
    kept->completion(QImage());
}

TEST(PreviewCaptureWait, AnswersInTimeAndNullAnswers)
{
    struct Case {
        const char* what;
        QImage answer;
        bool expectImage;
    };
    const Case cases[] = {{"an image", smallImage(), true}, {"the renderer could not copy", QImage(), false}};
    for (const Case& c : cases) {
        std::thread renderer;
        const auto start = Clock::now();
        const auto image = PreviewCaptureWait::request(3, [&](PreviewCaptureRequest r) {
            renderer = std::thread([r = std::move(r), answer = c.answer] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                r.completion(answer);
            });
        });
        renderer.join();
        EXPECT_LT(secondsSince(start), 0.8) << c.what;
        EXPECT_EQ(image.has_value(), c.expectImage) << c.what;
        if (image)
            EXPECT_EQ(image->size(), QSize(4, 3));
    }
}

// The real renderer holds the request of a waiter that timed out and answers
// it with the display's next frame.
TEST(PreviewCaptureWait, TheRealRendererAnswersALateRequestHarmlessly)
{
    halcyonite::testing::RenderHarness harness(32, 24);
    SettingsSnapshot settings;
    settings.autoPilotEnabled = true;
    const auto image = PreviewCaptureWait::request(
        halcyonite::testing::RenderHarness::defaultDisplayID,
        [&](PreviewCaptureRequest r) { harness.renderer().setPendingPreviewCapture(std::move(r)); },
        std::chrono::milliseconds(50));
    EXPECT_FALSE(image);
    EXPECT_TRUE(harness.renderer().hasPendingPreviewCapture());
    harness.render(settings, 2);
    harness.readBack();
    EXPECT_FALSE(harness.renderer().hasPendingPreviewCapture()) << "answered with the next frame";
}
