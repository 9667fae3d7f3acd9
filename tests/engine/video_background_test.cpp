// The video background's rules on a recording stand-in for the player: when
// the movie shows, the limits on speed, volume and dim, which changes load a
// new item, looping, sleep, and that nothing plays again after shutdown.
#include "engine/VideoBackground.h"
#include "support/CapturedStandardError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

using namespace halcyonite;

namespace {

// What the rules did to the player, in order.
struct PlayerLog {
    // Counts constructions, so a test can tell both that no player was made before a movie was
    // shown and that one player served a whole run.
    int made = 0;
    std::vector<QString> loads;
    // Filled in the same call as loads, so entry i here is the quality that came with path i
    // there.
    std::vector<VideoQualitySettings> qualities;
    // The rate of each play call in order: back() is the speed now in force, and an unchanged size
    // means nothing was started.
    std::vector<float> plays;
    int pauses = 0;
    int seeks = 0;
    bool muted = false;
    // Starts below the range 0 to 1 the tests expect, so a volume that was never set cannot pass
    // for a muted 0.
    float volume = -1.0f;
    // The tests call this themselves to act out the movie reaching its end. An empty function
    // means that no handler is installed, which is what a movie without looping and a released
    // background must leave here.
    std::function<void()> endHandler;
    std::function<void(const QString&)> errorHandler;
};

// Writes each call into a log that belongs to the test, not to the player. The background owns and
// destroys the player, so the record has to live elsewhere to be readable after release().
class RecordingPlayer : public VideoPlayer {
public:
    explicit RecordingPlayer(PlayerLog& log) : log_(log) { ++log_.made; }
    void load(const QString& path, const VideoQualitySettings& quality) override
    {
        log_.loads.push_back(path);
        log_.qualities.push_back(quality);
    }
    void play(float rate) override { log_.plays.push_back(rate); }
    void pause() override { ++log_.pauses; }
    void seekToStart() override { ++log_.seeks; }
    void setMuted(bool muted) override { log_.muted = muted; }
    void setVolume(float volume) override { log_.volume = volume; }
    // Overwrites whatever was installed, so passing an empty function is how the background takes
    // its handler back. The log keeps the last one even when the player is gone.
    void setEndHandler(std::function<void()> handler) override { log_.endHandler = std::move(handler); }
    void setErrorHandler(std::function<void(const QString&)> handler) override
    {
        log_.errorHandler = std::move(handler);
    }
    // Fixed answers, as no movie runs here. With isPlaying() false throughout, an
    // activeVideoVisibility() of true has to come from the background's own state and not from
    // asking the player.
    double position() const override { return 0.0; }
    bool isPlaying() const override { return false; }

private:
    // Must outlive the player, which writes through it on each recorded call.
    PlayerLog& log_;
};

// Gives each test two regular files, a FIFO and a background whose player factory reports to log_.
// The helpers video() and apply() fill in the usual case, so a test spells out just what it
// varies.
class VideoBackgroundRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        movie_ = folder_.filePath(QStringLiteral("clip.ogv"));
        otherMovie_ = folder_.filePath(QStringLiteral("other clip.ogv"));
        for (const QString& path : {movie_, otherMovie_}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("frames");
        }
        // Opening a FIFO for reading blocks until somebody writes to it, so a background that
        // opened this path to look at it could hang the test.
        fifo_ = folder_.filePath(QStringLiteral("fifo.ogv"));
        ASSERT_EQ(::mkfifo(fifo_.toLocal8Bit().constData(), 0600), 0);
    }

    // Leaves everything but the path at its default, which the tests rely on for looping and for
    // the balanced preset.
    VideoBackgroundParameters video(const QString& path) const
    {
        VideoBackgroundParameters parameters;
        parameters.filePath = path;
        return parameters;
    }

    VideoBackground::Layers apply(const VideoBackgroundParameters& parameters, Theme theme = Theme::video,
                                  bool isEnabled = true)
    {
        return background_.apply(theme, parameters, isEnabled);
    }

    QTemporaryDir folder_;
    QString movie_, otherMovie_, fifo_;
    PlayerLog log_;
    // Declared after log_, so it is destroyed first and its player never holds a reference to a
    // dead log. The factory captures this and runs when a player is first needed, not here.
    VideoBackground background_{[this] { return std::make_unique<RecordingPlayer>(log_); }};
};

} // namespace

// The first row meets every condition; the refused rows after it each break one, so a failure
// names the condition that was missed.
TEST_F(VideoBackgroundRules, TheMovieShowsOnlyWhenOnInTheVideoThemeWithARegularFile)
{
    const struct {
        const char* what;
        Theme theme;
        bool isEnabled;
        QString path;
        bool shows;
    } cases[] = {
        {"the movie", Theme::video, true, movie_, true},
        {"a path with spaces and a final line break", Theme::video, true, "  " + movie_ + " \n", true},
        {"the wallpaper switched off", Theme::video, false, movie_, false},
        {"another theme", Theme::contour, true, movie_, false},
        {"no path", Theme::video, true, QString(), false},
        {"only white space", Theme::video, true, QStringLiteral(" \t\n"), false},
        {"a missing file", Theme::video, true, folder_.filePath(QStringLiteral("gone.ogv")), false},
        {"a directory", Theme::video, true, folder_.path(), false},
        {"a FIFO", Theme::video, true, fifo_, false},
        {"a device", Theme::video, true, QStringLiteral("/dev/zero"), false},
    };
    // A fresh log and background for each row, since the player stays once made: with shared ones,
    // made would still be 1 in the rows that expect 0.
    for (const auto& c : cases) {
        PlayerLog log;
        VideoBackground background([&log] { return std::make_unique<RecordingPlayer>(log); });
        const auto layers = background.apply(c.theme, video(c.path), c.isEnabled);
        EXPECT_EQ(layers.videoVisible, c.shows) << c.what;
        EXPECT_EQ(background.activeVideoVisibility(), c.shows) << c.what;
        // No player exists until a movie has been shown.
        EXPECT_EQ(log.made, c.shows ? 1 : 0) << c.what;
        if (c.shows) {
            // Stops the test before front() is called on an empty vector.
            ASSERT_EQ(log.loads.size(), 1u) << c.what;
            EXPECT_EQ(log.loads.front(), movie_) << c.what << ": the trimmed path plays";
        }
    }
}

// A file refused for the movie is said once in the log, with what is wrong
// with it; applying the same settings again says nothing new.
TEST_F(VideoBackgroundRules, ARefusedFileIsLoggedOncePerPath)
{
    // The link itself exists but its target does not, so this path has a directory entry and still
    // leads to no file.
    const QString dangling = folder_.filePath(QStringLiteral("dangling.ogv"));
    ASSERT_EQ(::symlink("/nonexistent/clip.ogv", QFile::encodeName(dangling).constData()), 0);
    for (const QString& path : {fifo_, folder_.path(), QStringLiteral("/dev/zero"), dangling}) {
        SCOPED_TRACE(path.toStdString());
        // One capture for each path, begun before the first application, so the text holds what
        // these two calls wrote and nothing of the previous path.
        test::CapturedStandardError log;
        apply(video(path));
        // Nothing has changed since the call above, so this one must add no line; the second
        // search below checks that.
        apply(video(path));
        const std::string lines = log.finish();
        const std::string said = "Video background not shown: ";
        // Both later searches start from this position: the path must follow the marker, and
        // looking again from at + 1 finds a second marker if there is one.
        const auto at = lines.find(said);
        ASSERT_NE(at, std::string::npos) << lines;
        EXPECT_NE(lines.find(path.toStdString(), at), std::string::npos) << lines;
        EXPECT_EQ(lines.find(said, at + 1), std::string::npos) << "once: " << lines;
    }
    // The counter-check: a movie that is shown right after four refusals must not bring out a
    // refusal of its own.
    test::CapturedStandardError quiet;
    apply(video(movie_));
    EXPECT_EQ(quiet.finish().find("not shown"), std::string::npos);
}

TEST_F(VideoBackgroundRules, SpeedVolumeAndDimAreKeptWithinTheirLimits)
{
    // Speed is held to 0.2 to 2.0, volume to 0 to 1 and dim to 0 to 0.9. In the second row a dim
    // of 0.0005 passes through as the opacity but is too faint to show the layer. In the last row
    // mute wins over a volume of 0.8: the flag is set and the volume goes to 0 as well.
    const struct {
        float speed, volume, dim;
        bool muted;
        float playedRate, playedVolume, dimOpacity;
        bool dimVisible;
    } cases[] = {
        {0.0f, 0.5f, 1.0f, false, 0.2f, 0.5f, 0.9f, true},
        {5.0f, 1.5f, 0.0005f, false, 2.0f, 1.0f, 0.0005f, false},
        {1.3f, -0.5f, -1.0f, false, 1.3f, 0.0f, 0.0f, false},
        {0.7f, 0.8f, 0.4f, true, 0.7f, 0.0f, 0.4f, true},
    };
    for (const auto& c : cases) {
        auto parameters = video(movie_);
        parameters.playbackSpeed = c.speed;
        parameters.volume = c.volume;
        parameters.isMuted = c.muted;
        parameters.dimAmount = c.dim;
        const auto layers = apply(parameters);
        // The log gathers the plays of all rows, so back() is the one this application made.
        EXPECT_FLOAT_EQ(log_.plays.back(), c.playedRate);
        EXPECT_FLOAT_EQ(background_.currentPlaybackSpeed(), c.playedRate);
        EXPECT_FLOAT_EQ(log_.volume, c.playedVolume);
        EXPECT_EQ(log_.muted, c.muted);
        EXPECT_FLOAT_EQ(layers.dimOpacity, c.dimOpacity);
        EXPECT_EQ(layers.dimVisible, c.dimVisible) << "dim " << c.dim;
    }
    // Hidden, the dim layer is hidden too, whatever its amount.
    auto dimmed = video(movie_);
    // Well inside the limits and visible in the video theme, so the theme alone must be what hides
    // it.
    dimmed.dimAmount = 0.5f;
    EXPECT_FALSE(apply(dimmed, Theme::smoke).dimVisible);
}

// The load count is carried through the test from 1 to 4: it stays put for settings that can be
// adjusted during play and rises by one for each setting that needs a new item.
TEST_F(VideoBackgroundRules, OnlyAChangeOfFilePresetOrLoopLoadsANewItem)
{
    auto parameters = video(movie_);
    apply(parameters);
    ASSERT_EQ(log_.loads.size(), 1u);
    EXPECT_EQ(log_.qualities.back(), videoQualitySettings(VideoQualityPreset::balanced));

    // Speed, volume, mute, dim and sizing adjust what plays.
    parameters.playbackSpeed = 1.5f;
    // These changes go in with a single application, so one unchanged load count answers for all
    // of them.
    parameters.isMuted = false;
    parameters.volume = 0.3f;
    parameters.dimAmount = 0.6f;
    parameters.scaleMode = VideoScaleMode::fit;
    EXPECT_EQ(apply(parameters).scaleMode, VideoScaleMode::fit);
    EXPECT_EQ(log_.loads.size(), 1u);
    EXPECT_EQ(log_.seeks, 0) << "the movie is not started over";
    EXPECT_FLOAT_EQ(log_.plays.back(), 1.5f);

    // The quality is handed over with load(), so a different preset can reach the player only by
    // loading the item again.
    parameters.qualityPreset = VideoQualityPreset::performance;
    apply(parameters);
    ASSERT_EQ(log_.loads.size(), 2u);
    EXPECT_EQ(log_.qualities.back().maximumResolution, QSize(1280, 720));
    EXPECT_EQ(background_.loadedQualityPreset(), VideoQualityPreset::performance);

    // The same file and preset as before, so the third load is due to looping alone, and the end
    // handler must be gone with it.
    parameters.loopEnabled = false;
    apply(parameters);
    EXPECT_EQ(log_.loads.size(), 3u);
    EXPECT_FALSE(log_.endHandler) << "without looping the movie stops at its end";

    parameters.filePath = otherMovie_;
    apply(parameters);
    ASSERT_EQ(log_.loads.size(), 4u);
    EXPECT_EQ(log_.loads.back(), otherMovie_);
    EXPECT_EQ(log_.made, 1) << "one player for the whole run";
}

TEST_F(VideoBackgroundRules, ALoopingMovieStartsOverOnlyWhileItIsShown)
{
    auto parameters = video(movie_);
    parameters.playbackSpeed = 1.7f;
    apply(parameters);
    // Calling an empty std::function throws, so the test stops here if looping installed nothing.
    ASSERT_TRUE(log_.endHandler);

    // Acts out the movie's end: one seek to the start, then play again at the chosen 1.7 and not
    // at the default speed.
    log_.endHandler();
    EXPECT_EQ(log_.seeks, 1);
    EXPECT_FLOAT_EQ(log_.plays.back(), 1.7f);

    // Asleep, the end is left as it is until the next application.
    background_.pause();
    EXPECT_FALSE(background_.activeVideoVisibility());
    // Taken after pause(), so the comparison below sees just what the end handler does while
    // asleep.
    const auto plays = log_.plays.size();
    log_.endHandler();
    EXPECT_EQ(log_.seeks, 1);
    EXPECT_EQ(log_.plays.size(), plays);
}

TEST_F(VideoBackgroundRules, AnotherThemePausesAndComingBackResumesWhereItWas)
{
    apply(video(movie_));
    // Compared with a difference of one, so the test does not depend on how often the first
    // application paused.
    const int pauses = log_.pauses;
    EXPECT_FALSE(apply(video(movie_), Theme::net).videoVisible);
    EXPECT_EQ(log_.pauses, pauses + 1);
    EXPECT_FALSE(background_.activeVideoVisibility());

    EXPECT_TRUE(apply(video(movie_)).videoVisible);
    // Still one load and no seek: together they show that the movie went on from where it was
    // paused.
    EXPECT_EQ(log_.loads.size(), 1u);
    EXPECT_EQ(log_.seeks, 0);
    EXPECT_TRUE(background_.activeVideoVisibility());
}

TEST_F(VideoBackgroundRules, AfterReleaseNoApplicationBringsAPlayerBack)
{
    apply(video(movie_));
    // Without a player here, the null after release() would prove nothing.
    ASSERT_NE(background_.player(), nullptr);
    background_.release();
    EXPECT_EQ(background_.player(), nullptr);
    EXPECT_TRUE(background_.loadedVideoPath().isEmpty());
    // The handler is cleared as well as the player dropped. The log outlives both, so a handler
    // left here could still be called after release.
    EXPECT_FALSE(log_.endHandler);

    // An application still queued at shutdown arrives late.
    EXPECT_FALSE(apply(video(movie_)).videoVisible);
    EXPECT_EQ(background_.player(), nullptr);
    // Counts factory calls, so this also rules out a player that was made and thrown away again.
    EXPECT_EQ(log_.made, 1);
}

// A movie that is wanted but does not play is said, never left to a black
// desktop in silence: a file refused before it plays says why (nothing was
// shown, so nothing stays); the file of the movie playing gone away keeps
// its last frame up with the player paused; a player that breaks off says
// so and keeps the layers as they were. A new item, or no movie wanted,
// clears the word.
TEST_F(VideoBackgroundRules, AMovieThatDoesNotPlayIsSaidAndItsLastFrameStays)
{
    int told = 0;
    // Called when problem() changes, and the test counts the calls: the first refusal makes it 1,
    // and an application that changes nothing adds none.
    background_.setProblemObserver([&told] { ++told; });

    const QString gone = folder_.filePath(QStringLiteral("gone.ogv"));
    auto layers = apply(video(gone));
    EXPECT_FALSE(layers.videoVisible) << "nothing was ever shown of it";
    // Compares just the opening words, because the reason that follows depends on what was wrong
    // with the file.
    EXPECT_TRUE(background_.problem().startsWith(QStringLiteral("The video cannot be played: ")))
        << background_.problem().toStdString();
    EXPECT_EQ(told, 1);

    layers = apply(video(movie_));
    EXPECT_TRUE(layers.videoVisible);
    EXPECT_EQ(background_.problem(), QString());
    // The settings applied next are the same as before, so the loss is noticed only if the file is
    // checked at each application and not just when the path changes.
    ASSERT_TRUE(QFile::remove(movie_));
    const int pausesBefore = log_.pauses;
    layers = apply(video(movie_));
    // The two answers part here: the layer stays up with its last frame while the active
    // visibility is false, because nothing plays.
    EXPECT_TRUE(layers.videoVisible) << "the last frame went black";
    EXPECT_FALSE(background_.activeVideoVisibility());
    EXPECT_EQ(log_.pauses, pausesBefore + 1);
    EXPECT_TRUE(background_.problem().startsWith(QStringLiteral("The video cannot be played: ")));

    layers = apply(video(otherMovie_));
    EXPECT_TRUE(layers.videoVisible);
    EXPECT_EQ(background_.problem(), QString());
    ASSERT_TRUE(log_.errorHandler);
    // Acts out the player failing in the middle of a movie. Its own message is kept word for word
    // after the background's opening words.
    log_.errorHandler(QStringLiteral("Could not read from resource."));
    EXPECT_EQ(background_.problem(), QStringLiteral("The video stopped playing: Could not read from resource."));
    // A speed change plays the same broken item: still said.
    VideoBackgroundParameters faster = video(otherMovie_);
    // Speed is adjusted without a load, so the item that failed is still the current one and its
    // problem must survive.
    faster.playbackSpeed = 1.5f;
    apply(faster);
    EXPECT_FALSE(background_.problem().isEmpty());
    // Another theme wants no movie: nothing to say.
    apply(video(otherMovie_), Theme::contour);
    EXPECT_EQ(background_.problem(), QString());
    // Read after the problem was cleared, so the repeated application starts from an empty problem
    // and has no change to report.
    const int toldBefore = told;
    apply(video(otherMovie_), Theme::contour);
    EXPECT_EQ(told, toldBefore) << "told only of changes";
}
