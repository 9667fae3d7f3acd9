// The video panel's source over a real settings store: the name line, the
// upload button's label and Clear for each kind of stored path, a chosen
// file stored as the dialog gave it, and Clear emptying the path alone.

#include "engine/VideoTestClip.h"
#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"
#include "ui/panels/ThemePanelModel.h"
#include "ui/panels/VideoPanelModel.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

namespace halcyonite::ui {
namespace {

class VideoPanelTest : public ::testing::Test {
protected:
    VideoPanelTest()
    {
        store_.setTheme(Theme::video);
        video_.setStore(&store_);
        // Trying the file is its own test below: here every file plays.
        video_.setVideoCheck([](const QString&, VideoPanelModel::Done done) -> QObject* {
            done(std::nullopt);
            return nullptr;
        });
    }

    void setPath(const QString& path)
    {
        VideoBackgroundParameters v = store_.video();
        v.filePath = path;
        store_.setVideo(v);
    }

    test::TempHome home_;
    platform::SettingsFile defaults_{std::filesystem::path(home_.configHome().toStdString()) / "settings.plist"};
    SettingsStore store_{defaults_};
    VideoPanelModel video_;
};

// The name line trims; the button and Clear do not.
TEST_F(VideoPanelTest, TheSourceCellFollowsTheStoredPath)
{
    const struct {
        QString path;
        QString line;
        QString button;
        bool clear;
    } cases[] = {
        {"", "No video selected", "Upload Video", false},
        {"   ", "No video selected", "Replace Video", true},
        {"/home/me/Videos/Harbour at dusk.mp4", "Harbour at dusk.mp4", "Replace Video", true},
        {"/home/me/Vidéos/été.mov", "été.mov", "Replace Video", true},
        {"/moved/away.mkv", "away.mkv", "Replace Video", true}, // never checked
    };
    for (const auto& c : cases) {
        setPath(c.path);
        EXPECT_EQ(video_.fileNameText(), c.line) << c.path.toStdString();
        EXPECT_EQ(video_.uploadLabel(), c.button) << c.path.toStdString();
        EXPECT_EQ(video_.showsClear(), c.clear) << c.path.toStdString();
    }
}

// A choice stores the dialog's path and nothing else; choosing again
// replaces it, cancelling keeps it; Clear empties the path alone, and the
// next video plays with the settings made before.
TEST_F(VideoPanelTest, ChoosingReplacingCancellingAndClearing)
{
    VideoBackgroundParameters tuned;
    tuned.playbackSpeed = 1.5f;
    tuned.isMuted = false;
    tuned.volume = 0.6f;
    tuned.loopEnabled = false;
    tuned.dimAmount = 0.3f;
    tuned.scaleMode = VideoScaleMode::fit;
    tuned.qualityPreset = VideoQualityPreset::ultra;
    store_.setVideo(tuned);

    QSignalSpy hooks(&store_, &SettingsStore::snapshotRebuilt);
    ASSERT_TRUE(video_.chooseVideo(QUrl::fromLocalFile("/home/me/Videos/first clip.mp4")));
    EXPECT_EQ(hooks.count(), 1);
    VideoBackgroundParameters expected = tuned;
    expected.filePath = "/home/me/Videos/first clip.mp4";
    EXPECT_EQ(store_.video(), expected);

    ASSERT_TRUE(video_.chooseVideo(QStringLiteral("file:///home/me/Videos/second.webm")));
    EXPECT_EQ(store_.video().filePath, "/home/me/Videos/second.webm");
    EXPECT_FALSE(video_.chooseVideo(QVariant()));
    EXPECT_FALSE(video_.chooseVideo(QUrl(QStringLiteral("https://example.org/clip.mp4"))));
    EXPECT_EQ(store_.video().filePath, "/home/me/Videos/second.webm");

    video_.clearVideo();
    expected.filePath.clear();
    EXPECT_EQ(store_.video(), expected);
    ASSERT_TRUE(video_.chooseVideo(QStringLiteral("/home/me/Videos/third.mov")));
    expected.filePath = "/home/me/Videos/third.mov";
    EXPECT_EQ(store_.video(), expected);
}

// A chosen file is tried in the media framework before it is stored: one
// that is no video is refused with a message naming it, and the video that
// played stays (the desktop is never turned black by a wrong file); a real
// movie chosen next is stored and the message goes.
TEST_F(VideoPanelTest, AFileThatIsNoVideoIsRefusedWithAMessageAndTheVideoStays)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString movie = folder.filePath(QStringLiteral("Harbour at dusk.ogv"));
    QString error;
    ASSERT_TRUE(halcyonite::testing::makeTestClip(movie, QStringLiteral("ball"), {160, 120}, 1.0, &error))
        << error.toStdString();
    const QString notes = folder.filePath(QStringLiteral("notes.mp4"));
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("Shopping list\n").repeated(200));
    }
    const QString playing = QStringLiteral("/home/me/Videos/playing now.mp4");
    setPath(playing);

    VideoPanelModel tried;
    tried.setStore(&store_);
    ASSERT_TRUE(tried.chooseVideo(QUrl::fromLocalFile(notes)));
    EXPECT_TRUE(tried.checking());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tried.checking(); }, 30000));
    EXPECT_EQ(store_.video().filePath, playing) << "a file that is no video was stored";
    EXPECT_TRUE(tried.message().startsWith(QStringLiteral("\u201Cnotes.mp4\u201D cannot be played as a video: ")))
        << tried.message().toStdString();
    EXPECT_TRUE(tried.message().endsWith(QStringLiteral("The video was not changed.")));
    EXPECT_EQ(tried.fileNameText(), "playing now.mp4");

    ASSERT_TRUE(tried.chooseVideo(QUrl::fromLocalFile(movie)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tried.checking(); }, 30000));
    EXPECT_EQ(store_.video().filePath, movie);
    EXPECT_EQ(tried.message(), QString());
}

// Spaces only (from a scene): Clear empties them.
TEST_F(VideoPanelTest, ClearEmptiesAPathOfSpaces)
{
    setPath("  ");
    video_.clearVideo();
    EXPECT_EQ(store_.video().filePath, "");
    EXPECT_FALSE(video_.showsClear());
}

// The sizing and quality headers name the case in force.
TEST_F(VideoPanelTest, TheSizingAndQualityHeadersNameTheirCases)
{
    ThemePanelModel switches;
    switches.setStore(&store_);
    switches.setTable(QStringLiteral("video"));
    switches.setGroup(1);
    ThemePanelModel quality;
    quality.setStore(&store_);
    quality.setTable(QStringLiteral("video"));
    quality.setGroup(2);
    ASSERT_EQ(switches.rowCount(), 3);
    const auto sizing = [&] { return switches.data(switches.index(2), ThemePanelModel::ValueTextRole).toString(); };
    const auto preset = [&] { return quality.data(quality.index(0), ThemePanelModel::ValueTextRole).toString(); };
    const struct {
        VideoScaleMode scale;
        VideoQualityPreset quality;
        QString scaleName, qualityName;
    } cases[] = {
        {VideoScaleMode::fill, VideoQualityPreset::performance, "Fill", "Performance"},
        {VideoScaleMode::fit, VideoQualityPreset::balanced, "Fit", "Balanced"},
        {VideoScaleMode::fill, VideoQualityPreset::high, "Fill", "High"},
        {VideoScaleMode::fit, VideoQualityPreset::ultra, "Fit", "Ultra"},
    };
    for (const auto& c : cases) {
        VideoBackgroundParameters v = store_.video();
        v.scaleMode = c.scale;
        v.qualityPreset = c.quality;
        store_.setVideo(v);
        EXPECT_EQ(sizing(), c.scaleName);
        EXPECT_EQ(preset(), c.qualityName);
    }
}

} // namespace
} // namespace halcyonite::ui
