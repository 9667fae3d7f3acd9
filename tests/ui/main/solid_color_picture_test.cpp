// The liquid-glass theme's picture of a plain desktop colour: one file per
// colour, decoded back as 64 by 64 pixels of it, and never rewritten.

#include "support/TempHome.h"
#include "ui/main/LiquidGlassBackdrop.h"

#include <QImage>
#include <gtest/gtest.h>

namespace halcyonite {
namespace {

using ui::LiquidGlassBackdrop;

TEST(SolidColorPicture, OneFilePerColourKeptOnceWritten)
{
    test::TempHome home;
    const std::filesystem::path folder = (home.path() + "/Halcyonite").toStdString();
    const auto first = LiquidGlassBackdrop::writeSolidColorPicture(QColor(0x12, 0x34, 0x56), folder);
    ASSERT_TRUE(first);
    const QImage picture(*first);
    ASSERT_EQ(picture.size(), QSize(64, 64));
    for (const QPoint at : {QPoint(0, 0), QPoint(63, 63), QPoint(31, 17)})
        EXPECT_EQ(picture.pixelColor(at).name(), "#123456");

    // A path already handed out keeps naming a picture of its colour.
    const auto other = LiquidGlassBackdrop::writeSolidColorPicture(QColor(0xff, 0x80, 0x00), folder);
    ASSERT_TRUE(other);
    EXPECT_NE(*other, *first);
    EXPECT_EQ(QImage(*first).pixelColor(5, 5).name(), "#123456");

    // The same colour again takes the file as it is: a marker put in it
    // stays.
    QImage marked(64, 64, QImage::Format_RGB32);
    marked.fill(Qt::green);
    ASSERT_TRUE(marked.save(*first, "PNG"));
    const auto again = LiquidGlassBackdrop::writeSolidColorPicture(QColor(0x12, 0x34, 0x56), folder);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *first);
    EXPECT_EQ(QImage(*first).pixelColor(5, 5), QColor(Qt::green));
}

} // namespace
} // namespace halcyonite
