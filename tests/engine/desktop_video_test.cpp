// The video background as the desktop shows it: a clip made at test time
// plays behind the desktop windows of both test screens, read back from the X
// server dimmed as asked and sized to fill or fit each screen; the engine's
// sleep pauses it and its wake plays it again; shutdown releases the player
// for good.
#include "DesktopCoordinatorFixture.h"
#include "VideoTestClip.h"

#include "engine/VideoBackground.h"
#include "engine/VideoPlayer.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

using namespace halcyonite;
using halcyonite::testing::waitUntil;

namespace {

class DesktopVideo : public halcyonite::testing::DesktopCoordinatorFixture {
protected:
    void SetUp() override
    {
        DesktopCoordinatorFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(folder_.isValid());
        movie_ = folder_.filePath(QStringLiteral("white.ogv"));
        QString error;
        ASSERT_TRUE(halcyonite::testing::makeTestClip(movie_, QStringLiteral("white"), {320, 240}, 2.0, &error))
            << error.toStdString();
    }

    // Starts the engine with the white clip as the video theme's movie.
    HalcyoniteCoordinator& startMovie(float dimAmount, VideoScaleMode mode)
    {
        store().setTheme(FluidTheme::video);
        setVideo(dimAmount, mode);
        return startEngine();
    }

    void setVideo(float dimAmount, VideoScaleMode mode)
    {
        VideoBackgroundParameters video;
        video.filePath = movie_;
        video.dimAmount = dimAmount;
        video.scaleMode = mode;
        store().setVideo(video);
    }

    // A window's picture as the X server holds it.
    QImage screenshot(BackgroundDisplayWindow& window)
    {
        const int width = window.width();
        const int height = window.height();
        const std::vector<std::uint32_t> pixels = probe_.pixels(window.winId(), width, height);
        if (pixels.size() < std::size_t(width) * std::size_t(height))
            return {};
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), pixels.data() + std::size_t(y) * std::size_t(width),
                        std::size_t(width) * 4);
        if (const QByteArray folder = qgetenv("HALCYONITE_TEST_SCREENSHOTS"); !folder.isEmpty())
            image.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("video-%1x%2.png").arg(width).arg(height)));
        return image;
    }

    // True when, on every display, the middle of the window and a point on
    // its left edge show grey levels within the ranges given.
    bool everyWindowShows(std::pair<int, int> middle, std::function<std::pair<int, int>(QSize)> leftEdge)
    {
        const auto windows = coordinator_->displayManager().windows();
        if (windows.size() != 2)
            return false;
        for (BackgroundDisplayWindow* window : windows) {
            if (!probe_.isViewable(window->winId()))
                return false;
            const QImage image = screenshot(*window);
            if (image.isNull())
                return false;
            const auto inside = [](int grey, std::pair<int, int> range) {
                return grey >= range.first && grey <= range.second;
            };
            const QSize size = image.size();
            if (!inside(qGray(image.pixel(size.width() / 2, size.height() / 2)), middle)
                || !inside(qGray(image.pixel(2, size.height() / 2)), leftEdge(size)))
                return false;
        }
        return true;
    }

    VideoPlayer* player() { return coordinator_->displayManager().videoBackground().player(); }

    QTemporaryDir folder_;
    QString movie_;
};

constexpr std::pair<int, int> white{225, 255};
constexpr std::pair<int, int> halfDimmed{105, 150};
constexpr std::pair<int, int> black{0, 30};

} // namespace

TEST_F(DesktopVideo, TheMoviePlaysBehindEveryDesktopWindowDimmedAndSizedAsAsked)
{
    startMovie(0.5f, VideoScaleMode::fill);
    // Filled: the 4:3 movie covers both screens edge to edge, half dimmed.
    EXPECT_TRUE(framesUntil([&] { return everyWindowShows(halfDimmed, [](QSize) { return halfDimmed; }); }))
        << "the movie, half dimmed, on both screens";
    ASSERT_NE(player(), nullptr);
    EXPECT_TRUE(player()->isPlaying());

    setVideo(0.0f, VideoScaleMode::fill);
    EXPECT_TRUE(framesUntil([&] { return everyWindowShows(white, [](QSize) { return white; }); }))
        << "undimmed";

    // Fitted: bars beside it on the 16:9 screen, none on the 4:3 one.
    setVideo(0.0f, VideoScaleMode::fit);
    EXPECT_TRUE(framesUntil([&] {
        return everyWindowShows(white, [](QSize size) { return size.width() * 3 == size.height() * 4 ? white : black; });
    })) << "fitted";
}

TEST_F(DesktopVideo, SleepPausesTheMovieAndWakePlaysItAgain)
{
    HalcyoniteCoordinator& engine = startMovie(0.0f, VideoScaleMode::fill);
    ASSERT_TRUE(framesUntil([&] { return player() && player()->isPlaying(); }));

    engine.suspendRendering();
    EXPECT_TRUE(waitUntil([&] { return !player()->isPlaying(); }));
    EXPECT_FALSE(engine.displayManager().videoBackground().activeVideoVisibility());

    engine.resumeRendering(false);
    EXPECT_TRUE(waitUntil([&] { return player()->isPlaying(); }));
    EXPECT_TRUE(framesUntil([&] { return everyWindowShows(white, [](QSize) { return white; }); }));
}

TEST_F(DesktopVideo, ShutdownReleasesThePlayerAndALateApplicationBringsNoneBack)
{
    HalcyoniteCoordinator& engine = startMovie(0.0f, VideoScaleMode::fill);
    ASSERT_TRUE(framesUntil([&] { return player() && player()->isPlaying(); }));

    engine.shutdown();
    ASSERT_TRUE(waitUntil([&] { return engine.displayManager().displayIDSnapshot().empty(); }));
    EXPECT_EQ(player(), nullptr);

    // An application that was still on its way.
    VideoBackgroundParameters video;
    video.filePath = movie_;
    engine.displayManager().applyVideoSettings(FluidTheme::video, video, true);
    EXPECT_EQ(player(), nullptr);
}
