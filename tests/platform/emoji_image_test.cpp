// Colour emoji: drawn in colour from Noto Color Emoji off the GUI thread,
// their ink centred in the box and shrunk only when it would not fit.

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <future>
#include <thread>

#include "platform/EmojiImage.h"

namespace halcyonite::platform {
namespace {

struct Ink {
    int pixels = 0;
    int saturated = 0; // clearly coloured pixels (hue, not grey or white)
    QRect bounds;
};

Ink inkOf(const QImage& image)
{
    Ink ink;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    int left = pixels.width(), top = pixels.height(), right = -1, bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QColor px = QColor::fromRgba(pixels.pixel(x, y));
            if (px.alpha() == 0)
                continue;
            ++ink.pixels;
            if (px.alpha() > 200 && px.hsvSaturation() > 100 && px.value() > 60)
                ++ink.saturated;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right >= 0)
        ink.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return ink;
}

TEST(EmojiImageTest, TheColourFontIsInstalledUnderItsOwnName)
{
    EXPECT_TRUE(EmojiImage::colorFontAvailable());
}

TEST(EmojiImageTest, EmojiAreDrawnInColourWithTheirInkCentredInTheBox)
{
    const QRectF box(18, 18, 92, 92);
    // Sparkles, a four-leaf clover, a red heart with its variation selector,
    // a thumbs-up with a skin tone.
    for (const char* emoji : {"\u2728", "\U0001F340", "\u2764\uFE0F", "\U0001F44D\U0001F3FD"}) {
        SCOPED_TRACE(emoji);
        const QImage image = EmojiImage::image(QString::fromUtf8(emoji), {128, 128}, box, 92);
        ASSERT_FALSE(image.isNull());
        const Ink ink = inkOf(image);
        EXPECT_GT(ink.saturated, 400) << "not drawn in colour";
        EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(QRectF(ink.bounds)));
        EXPECT_NEAR(ink.bounds.center().x(), box.center().x(), 2.0);
        EXPECT_NEAR(ink.bounds.center().y(), box.center().y(), 2.0);
        // Set at 92 pixels, an emoji is far bigger than a text-size one.
        EXPECT_GT(std::max(ink.bounds.width(), ink.bounds.height()), 60);
    }
}

TEST(EmojiImageTest, ASequenceJoinedWithZeroWidthJoinersIsOneEmoji)
{
    // A family: three people drawn as one emoji, not three side by side.
    const QRectF box(18, 18, 92, 92);
    const Ink family =
        inkOf(EmojiImage::image(QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467"), {128, 128}, box, 92));
    const Ink one = inkOf(EmojiImage::image(QString::fromUtf8("\U0001F468"), {128, 128}, box, 92));
    EXPECT_GT(family.bounds.height(), 60);
    EXPECT_LT(family.bounds.width(), one.bounds.width() * 3 / 2);
}

TEST(EmojiImageTest, InkLargerThanTheBoxIsShrunkToFit)
{
    const QRectF box(40, 40, 24, 24);
    const Ink ink = inkOf(EmojiImage::image(QString::fromUtf8("\U0001F340"), {128, 128}, box, 92));
    EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(QRectF(ink.bounds)));
    EXPECT_GE(std::max(ink.bounds.width(), ink.bounds.height()), 22);
}

TEST(EmojiImageTest, DifferentEmojiDrawDifferentPictures)
{
    const QRectF box(0, 0, 64, 64);
    EXPECT_NE(EmojiImage::image(QString::fromUtf8("\U0001F340"), {64, 64}, box, 56),
              EmojiImage::image(QString::fromUtf8("\U0001F525"), {64, 64}, box, 56));
}

TEST(EmojiImageTest, NothingToDrawGivesNoImage)
{
    EXPECT_TRUE(EmojiImage::image(QString(), {64, 64}, {0, 0, 64, 64}, 48).isNull());
    EXPECT_TRUE(EmojiImage::image(QStringLiteral("   "), {64, 64}, {0, 0, 64, 64}, 48).isNull());
    EXPECT_TRUE(EmojiImage::image(QString::fromUtf8("\u2728"), {0, 0}, {0, 0, 64, 64}, 48).isNull());
}

TEST(EmojiImageTest, DrawsTheSameOnAnotherThread)
{
    const QString clover = QString::fromUtf8("\U0001F340");
    const QImage here = EmojiImage::image(clover, {96, 96}, {8, 8, 80, 80}, 72);
    auto there = std::async(std::launch::async, [&] {
        return EmojiImage::image(clover, {96, 96}, {8, 8, 80, 80}, 72);
    });
    EXPECT_EQ(there.get(), here);
}

} // namespace
} // namespace halcyonite::platform
