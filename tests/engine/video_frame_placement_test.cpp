// Where a movie frame lands for each sizing mode, and the cap a quality
// preset puts on the picture's size.
#include "engine/VideoFrameFeed.h"
#include "engine/VideoFramePlacement.h"

#include <gtest/gtest.h>

using namespace halcyonite;

TEST(VideoFramePlacement, FillCutsEvenlyAndFitCentresTheWholeFrame)
{
    // Source is a part of the frame in frame pixels, target a part of the display. Filling
    // 1280x720 from 320x240 keeps the full width and 320 * 9 / 16 = 180 rows, so (240 - 180) / 2 =
    // 30 are cut above and below. Fitting the same pair scales by the smaller of 4 and 3, giving
    // 960x720 with bars of (1280 - 960) / 2 = 160. An empty frame or display gives two empty
    // rectangles.
    const struct {
        const char* what;
        QSizeF frame, display;
        VideoScaleMode mode;
        QRectF source, target;
    } cases[] = {
        {"4:3 filling 16:9 loses top and bottom",
         {320, 240},
         {1280, 720},
         VideoScaleMode::fill,
         {0, 30, 320, 180},
         {0, 0, 1280, 720}},
        {"16:9 filling 4:3 loses the sides",
         {1920, 1080},
         {1024, 768},
         VideoScaleMode::fill,
         {240, 0, 1440, 1080},
         {0, 0, 1024, 768}},
        {"4:3 fitted into 16:9 leaves bars left and right",
         {320, 240},
         {1280, 720},
         VideoScaleMode::fit,
         {0, 0, 320, 240},
         {160, 0, 960, 720}},
        {"16:9 fitted into 4:3 leaves bars above and below",
         {1920, 1080},
         {1024, 768},
         VideoScaleMode::fit,
         {0, 0, 1920, 1080},
         {0, 96, 1024, 576}},
        {"same proportions: both modes cover exactly",
         {640, 360},
         {1280, 720},
         VideoScaleMode::fill,
         {0, 0, 640, 360},
         {0, 0, 1280, 720}},
        {"no frame yet", {0, 0}, {1280, 720}, VideoScaleMode::fit, {}, {}},
        {"no display area", {320, 240}, {0, 720}, VideoScaleMode::fill, {}, {}},
    };
    for (const auto& c : cases) {
        const auto placed = VideoFramePlacement::place(c.frame, c.display, c.mode);
        EXPECT_EQ(placed.source, c.source) << c.what;
        EXPECT_EQ(placed.target, c.target) << c.what;
    }
}

TEST(VideoFrameFeed, PicturesLargerThanThePresetAllowsAreScaledDown)
{
    // The smaller ratio decides: 2000x1500 in 1280x720 scales by 0.48, not 0.64, to 960x720. A
    // frame below the maximum is not enlarged, and an empty maximum sets no cap.
    const struct {
        QSize frame, maximum, shown;
    } cases[] = {
        {{3840, 2160}, {1920, 1080}, {1920, 1080}}, {{2000, 1500}, {1280, 720}, {960, 720}},
        {{1080, 1920}, {1280, 720}, {720, 1280}}, // portrait: the box turns upright
        {{640, 480}, {1280, 720}, {640, 480}},      {{3840, 2160}, {}, {3840, 2160}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VideoFrameFeed::boundedSize(c.frame, c.maximum), c.shown)
            << c.frame.width() << "x" << c.frame.height();

    VideoFrameFeed feed;
    feed.setMaximumResolution({1280, 720});
    int arrived = 0;
    // Emitter and test share a thread and the lambda is called directly, so the count is up to
    // date when presentImage() returns.
    QObject::connect(&feed, &VideoFrameFeed::frameArrived, [&] { ++arrived; });
    // Twice the cap in both directions, so it must come out at exactly 1280x720.
    QImage big(2560, 1440, QImage::Format_RGB32);
    big.fill(Qt::red);
    feed.presentImage(big);
    EXPECT_EQ(feed.image().size(), QSize(1280, 720));
    EXPECT_EQ(feed.image().pixelColor(640, 360), QColor(Qt::red));
    feed.presentImage(QImage());
    EXPECT_EQ(arrived, 1) << "an empty frame keeps the last picture";
    // The serial stands still too, so whoever compares serials sees no new picture in an empty
    // frame.
    EXPECT_EQ(feed.serial(), 1u);
}
