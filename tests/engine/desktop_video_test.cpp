// The video background as the desktop shows it: a clip made at test time
// plays behind the desktop windows of both test screens, read back from the X
// server dimmed as asked and sized to fill or fit each screen; the engine's
// sleep pauses it and its wake plays it again; shutdown releases the player
// for good.
#include "DesktopEngineFixture.h"
#include "VideoTestClip.h"

#include "engine/DisplaySurfaceContainer.h"
#include "engine/DrawableItem.h"
#include "engine/FrameLog.h"
#include "engine/VideoBackground.h"
#include "engine/VideoPlayer.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

using namespace halcyonite;
using halcyonite::testing::waitUntil;

namespace {

class DesktopVideo : public halcyonite::testing::DesktopEngineFixture {
protected:
    void SetUp() override
    {
        DesktopEngineFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(folder_.isValid());
        movie_ = folder_.filePath(QStringLiteral("white.ogv"));
        QString error;
        ASSERT_TRUE(halcyonite::testing::makeTestClip(movie_, QStringLiteral("white"), {320, 240}, 2.0, &error))
            << error.toStdString();
    }

    // Starts the engine with the white clip as the video theme's movie.
    WallpaperEngine& startMovie(float dimAmount, VideoScaleMode mode)
    {
        store().setTheme(Theme::video);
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
            std::memcpy(image.scanLine(y), pixels.data() + std::size_t(y) * std::size_t(width), std::size_t(width) * 4);
        if (const QByteArray folder = qgetenv("HALCYONITE_TEST_SCREENSHOTS"); !folder.isEmpty())
            image.save(QDir(QString::fromLocal8Bit(folder))
                           .filePath(QStringLiteral("video-%1x%2.png").arg(width).arg(height)));
        return image;
    }

    // True when, on every display, the middle of the window and a point on
    // its left edge show grey levels within the ranges given.
    bool everyWindowShows(std::pair<int, int> middle, std::function<std::pair<int, int>(QSize)> leftEdge)
    {
        const auto windows = engine_->displayManager().windows();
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

    VideoPlayer* player() { return engine_->displayManager().videoBackground().player(); }

    QTemporaryDir folder_;
    QString movie_;
};

// The frame log's lines while it lives: decoded movie frames, and presented
// frames by window.
class FrameLogLines {
public:
    FrameLogLines()
    {
        instance_ = this;
        const_cast<QLoggingCategory&>(frameLog()).setEnabled(QtDebugMsg, true);
        previous_ = qInstallMessageHandler(&FrameLogLines::take);
    }
    ~FrameLogLines()
    {
        qInstallMessageHandler(previous_);
        const_cast<QLoggingCategory&>(frameLog()).setEnabled(QtDebugMsg, false);
        instance_ = nullptr;
    }

    // Forgets what came so far.
    void clear()
    {
        const std::lock_guard lock(mutex_);
        decoded_ = 0;
        presented_.clear();
    }
    int decoded() const
    {
        const std::lock_guard lock(mutex_);
        return decoded_;
    }
    int presented(const BackgroundDisplayWindow* window) const
    {
        const std::lock_guard lock(mutex_);
        const auto found =
            presented_.find(QString::asprintf("%s %p", presentedFrameLine, static_cast<const void*>(window)));
        return found == presented_.end() ? 0 : found->second;
    }

private:
    static void take(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        FrameLogLines* self = instance_;
        if (!self || !context.category || std::strcmp(context.category, frameLog().categoryName()) != 0) {
            if (self && self->previous_)
                self->previous_(type, context, message);
            return;
        }
        const std::lock_guard lock(self->mutex_);
        if (message == QLatin1String(decodedFrameLine))
            ++self->decoded_;
        else
            ++self->presented_[message];
    }

    static inline std::atomic<FrameLogLines*> instance_{nullptr};
    QtMessageHandler previous_ = nullptr;
    mutable std::mutex mutex_;
    int decoded_ = 0;
    std::map<QString, int> presented_;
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
    EXPECT_TRUE(framesUntil([&] { return everyWindowShows(white, [](QSize) { return white; }); })) << "undimmed";

    // Fitted: bars beside it on the 16:9 screen, none on the 4:3 one.
    setVideo(0.0f, VideoScaleMode::fit);
    EXPECT_TRUE(framesUntil([&] {
        return everyWindowShows(white,
                                [](QSize size) { return size.width() * 3 == size.height() * 4 ? white : black; });
    })) << "fitted";
}

// Under the movie the engine's own picture is only a clear: it presents
// nothing more and its drawable is out of the scene, so each desktop window
// presents a frame only when the movie has a new one. Another theme brings
// the drawable back.
TEST_F(DesktopVideo, UnderTheMovieEachWindowPresentsOnlyTheMoviesFrames)
{
    FrameLogLines lines;
    startMovie(0.0f, VideoScaleMode::fill);
    ASSERT_TRUE(framesUntil([&] { return everyWindowShows(white, [](QSize) { return white; }); }));
    const auto windows = engine_->displayManager().windows();
    std::map<BackgroundDisplayWindow*, quint64> enginePresented;
    for (BackgroundDisplayWindow* window : windows)
        enginePresented[window] = window->container()->drawable()->presentedFrames();

    lines.clear();
    // Ticks at 50 a second over the movie's 10 frames a second.
    frames(60);
    const int decoded = lines.decoded();
    EXPECT_GT(decoded, 3) << "the movie plays on";
    for (BackgroundDisplayWindow* window : windows) {
        DrawableItem* drawable = window->container()->drawable();
        EXPECT_FALSE(drawable->isVisible());
        EXPECT_EQ(drawable->presentedFrames(), enginePresented[window]) << "the engine presents nothing";
        EXPECT_GT(lines.presented(window), 0);
        // One more for a frame decoded just before the count began.
        EXPECT_LE(lines.presented(window), decoded + 1) << "no frame presented without a new movie frame";
    }

    store().setTheme(Theme::contour);
    EXPECT_TRUE(framesUntil([&] {
        for (BackgroundDisplayWindow* window : windows) {
            DrawableItem* drawable = window->container()->drawable();
            if (!drawable->isVisible() || drawable->presentedFrames() <= enginePresented[window])
                return false;
        }
        return true;
    })) << "another theme is drawn again";
}

TEST_F(DesktopVideo, SleepPausesTheMovieAndWakePlaysItAgain)
{
    WallpaperEngine& engine = startMovie(0.0f, VideoScaleMode::fill);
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
    WallpaperEngine& engine = startMovie(0.0f, VideoScaleMode::fill);
    ASSERT_TRUE(framesUntil([&] { return player() && player()->isPlaying(); }));

    engine.shutdown();
    ASSERT_TRUE(waitUntil([&] { return engine.displayManager().displayIDSnapshot().empty(); }));
    EXPECT_EQ(player(), nullptr);

    // An application that was still on its way.
    VideoBackgroundParameters video;
    video.filePath = movie_;
    engine.displayManager().applyVideoSettings(Theme::video, video, true);
    EXPECT_EQ(player(), nullptr);
}
