// The video background's real player (Qt Multimedia on GStreamer) on clips
// made at test time: frames reach the shared feed at the size the quality
// preset allows, the speed asked for is the speed the movie plays at (also
// when asked before the movie has loaded), a looping movie starts over at its
// end and one that does not loop stays on its last frame; a main thread busy
// as a movie starts does not keep the movie from starting.
#include "DesktopTestSupport.h"
#include "VideoTestClip.h"

#include "engine/MediaVideoPlayer.h"
#include "engine/VideoBackground.h"
#include "engine/VideoFrameFeed.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

using namespace halcyonite;
using halcyonite::testing::makeTestClip;
using halcyonite::testing::spin;
using halcyonite::testing::waitUntil;

namespace {

class MediaVideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString clip(const QString& name, const QString& pattern, QSize size, double seconds)
    {
        const QString path = folder_.filePath(name);
        QString error;
        EXPECT_TRUE(makeTestClip(path, pattern, size, seconds, &error)) << error.toStdString();
        return path;
    }

    // Seconds of movie played per second of wall time, over about `ms`.
    double playbackRate(const VideoPlayer& player, int ms)
    {
        const double startPosition = player.position();
        QElapsedTimer wall;
        wall.start();
        spin(ms);
        return (player.position() - startPosition) / (double(wall.elapsed()) / 1000.0);
    }

    QTemporaryDir folder_;
    VideoFrameFeed feed_;
};

// Qt's warnings while it lives, from any thread.
class WarningRecorder {
public:
    WarningRecorder() { previous_ = qInstallMessageHandler(&WarningRecorder::record); }
    ~WarningRecorder() { qInstallMessageHandler(previous_); }

    static QStringList containing(const QString& words)
    {
        const std::lock_guard lock(mutex_);
        return messages_.filter(words);
    }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        const std::lock_guard lock(mutex_);
        messages_ << message;
    }

    static inline std::mutex mutex_;
    static inline QStringList messages_;
    QtMessageHandler previous_ = nullptr;
};

} // namespace

// Qt Multimedia's GStreamer sink starts on a new movie only once the thread
// of its video sink answers, and gives up after a second; the application's
// main thread is busy longer than that when its windows are built, as a
// movie starts.
TEST_F(MediaVideoPlayerTest, AMovieStartsWhileTheMainThreadIsBusy)
{
    const QString movie = clip(QStringLiteral("start.ogv"), QStringLiteral("ball"), {640, 360}, 4.0);
    const WarningRecorder warnings;
    MediaVideoPlayer player(feed_);
    player.load(movie, videoQualitySettings(VideoQualityPreset::balanced));
    player.play(1.0f);
    // Busy without turning the event loop, as when windows are built.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    ASSERT_TRUE(waitUntil([&] { return feed_.serial() > 0 && player.isPlaying(); }, 30000));
    const QStringList blocked = WarningRecorder::containing(QStringLiteral("main thread blocked"));
    EXPECT_TRUE(blocked.isEmpty()) << blocked.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MediaVideoPlayerTest, FramesReachTheFeedWithinThePresetsResolution)
{
    const QString large = clip(QStringLiteral("large.ogv"), QStringLiteral("smpte"), {1600, 900}, 2.0);
    const struct {
        VideoQualityPreset preset;
        QSize shown;
    } cases[] = {
        {VideoQualityPreset::performance, {1280, 720}},
        {VideoQualityPreset::balanced, {1600, 900}},
    };
    for (const auto& c : cases) {
        MediaVideoPlayer player(feed_);
        const quint64 before = feed_.serial();
        player.load(large, videoQualitySettings(c.preset));
        player.play(1.0f);
        // One frame tells; a loaded machine may drop the others as late.
        ASSERT_TRUE(waitUntil([&] { return feed_.serial() > before; }, 30000));
        EXPECT_EQ(feed_.image().size(), c.shown);
    }
}

TEST_F(MediaVideoPlayerTest, TheMoviePlaysAtTheSpeedAskedFor)
{
    const QString movie = clip(QStringLiteral("long.ogv"), QStringLiteral("ball"), {320, 240}, 12.0);
    MediaVideoPlayer player(feed_);
    player.load(movie, videoQualitySettings(VideoQualityPreset::balanced));
    // Asked before the movie has loaded.
    player.play(0.5f);
    ASSERT_TRUE(waitUntil([&] { return player.isPlaying() && player.position() > 0.05; }, 30000));
    const double slow = playbackRate(player, 1500);

    player.play(2.0f);
    ASSERT_TRUE(waitUntil([&] { return feed_.serial() > 0; }));
    spin(200); // the change of speed is a seek in the pipeline
    const double fast = playbackRate(player, 1500);

    EXPECT_GT(slow, 0.2);
    EXPECT_LT(slow, 0.8);
    // Four times as fast; a loaded machine may skew either measurement.
    EXPECT_GT(fast, 2.0 * slow);
    EXPECT_EQ(feed_.image().size(), QSize(320, 240));
}

TEST_F(MediaVideoPlayerTest, ALoopingMovieStartsOverAndAnotherStaysOnItsLastFrame)
{
    const QString movie = clip(QStringLiteral("short.ogv"), QStringLiteral("ball"), {320, 240}, 1.0);
    VideoBackground background([this] { return std::make_unique<MediaVideoPlayer>(feed_); });
    VideoBackgroundParameters video;
    video.filePath = movie;
    video.playbackSpeed = 2.0f;
    ASSERT_TRUE(background.apply(Theme::video, video, true).videoVisible);
    VideoPlayer& player = *background.player();

    // Past the middle, then back near the start: it went round.
    ASSERT_TRUE(waitUntil([&] { return player.position() > 0.6; }, 30000));
    ASSERT_TRUE(waitUntil([&] { return player.isPlaying() && player.position() < 0.4; }, 30000));
    // And round again.
    ASSERT_TRUE(waitUntil([&] { return player.position() > 0.6; }, 30000));
    ASSERT_TRUE(waitUntil([&] { return player.isPlaying() && player.position() < 0.4; }, 30000));

    video.loopEnabled = false;
    background.apply(Theme::video, video, true);
    ASSERT_TRUE(waitUntil([&] { return !player.isPlaying() && player.position() > 0.8; }, 30000));
    const quint64 frames = feed_.serial();
    // A later change of speed neither restarts nor moves it.
    video.playbackSpeed = 1.0f;
    background.apply(Theme::video, video, true);
    spin(700);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_GT(player.position(), 0.8);
    EXPECT_EQ(feed_.serial(), frames);
    EXPECT_FALSE(feed_.image().isNull()) << "the last frame stays";
}
