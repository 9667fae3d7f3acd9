// The picture set on a folder: the source's centred square at the clamped
// scale, transparent around it; non-finite scales refused.

#include "artwork/FolderIconComposer.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace halcyonite {
namespace {

// 300 x 200: 50-pixel red strips left and right, a green square between them
// with a blue frame 10 pixels wide inside its edge.
QImage framedSource()
{
    // The centred square is columns 50 to 249 at full height, 200 pixels wide. The red strips lie
    // outside it and the blue frame is its outermost 10 pixels, so a crop that is off shows up as
    // red at the edge or as a frame of the wrong width.
    QImage image(300, 200, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    painter.fillRect(50, 0, 200, 200, Qt::blue);
    painter.fillRect(60, 10, 180, 180, Qt::green);
    return image;
}

QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

TEST(FolderIconComposer, ClampsTheScaleAndRefusesNonFiniteOnes)
{
    struct Case {
        double scale;
        // Empty when the scale is refused.
        std::optional<double> drawn;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {{1.0, 1.0},
                          {0.3, 0.5},
                          {0.5, 0.5},
                          {1.2, 1.2},
                          {2.0, 1.2},
                          {-1, 0.5},
                          {std::nan(""), std::nullopt},
                          {inf, std::nullopt},
                          {-inf, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(FolderIconComposer::drawnScale(c.scale), c.drawn) << c.scale;
}

TEST(FolderIconComposer, DrawsTheCentredSquareAtTheScale)
{
    const QImage source = framedSource();

    const QImage full = FolderIconComposer::compose(source, 1.0);
    // 200 source pixels become 512, a factor of 2.56, so the frame covers about 25 pixels on each
    // side; the probes at 5, 506 and 3 fall inside it.
    ASSERT_EQ(full.size(), QSize(512, 512));
    EXPECT_EQ(at(full, 256, 256), QColor(Qt::green));
    EXPECT_EQ(at(full, 5, 256), QColor(Qt::blue)) << "the frame shows at the edge: no red strip, no margin";
    EXPECT_EQ(at(full, 506, 256), QColor(Qt::blue));
    EXPECT_EQ(at(full, 256, 3), QColor(Qt::blue));

    const QImage half = FolderIconComposer::compose(source, 0.5);
    // The half-size square is 256 pixels wide and runs from 128 to 383, with a frame of about 12
    // pixels. So 120 and 392 lie in the margin, 131 and 380 on the frame.
    EXPECT_EQ(at(half, 120, 256).alpha(), 0) << "transparent outside the centred half";
    EXPECT_EQ(at(half, 256, 392).alpha(), 0);
    EXPECT_EQ(at(half, 131, 256), QColor(Qt::blue));
    EXPECT_EQ(at(half, 256, 256), QColor(Qt::green));
    EXPECT_EQ(at(half, 380, 380), QColor(Qt::blue));

    // At 1.2 a twelfth of the square is cut off each side: the 5 % frame goes.
    const QImage over = FolderIconComposer::compose(source, 1.2);
    // The square is drawn 614.4 pixels wide, starting at -51.2; its frame of 30.72 ends near
    // -20.5, so even pixel 1 is already past it.
    EXPECT_EQ(at(over, 1, 256), QColor(Qt::green));
    EXPECT_EQ(at(over, 510, 510), QColor(Qt::green));
}

TEST(FolderIconComposer, ANewPictureGetsANewFileName)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // Against the first call, the later ones change nothing, then the picture, then the path. The
    // name must therefore follow from both picture and path, and repeat when both repeat.
    auto first = FolderIconComposer::writeIcon(FolderIconComposer::compose(framedSource(), 1.0), folder, "/home/a");
    auto same = FolderIconComposer::writeIcon(FolderIconComposer::compose(framedSource(), 1.0), folder, "/home/a");
    auto smaller = FolderIconComposer::writeIcon(FolderIconComposer::compose(framedSource(), 0.5), folder, "/home/a");
    auto other = FolderIconComposer::writeIcon(FolderIconComposer::compose(framedSource(), 1.0), folder, "/home/b");
    ASSERT_TRUE(first && same && smaller && other);
    EXPECT_EQ(*first, *same);
    EXPECT_NE(*first, *smaller);
    EXPECT_NE(*first, *other);
    QImage written(QString::fromStdString(first->string()));
    EXPECT_EQ(written.size(), QSize(512, 512));
}

} // namespace
} // namespace halcyonite
