// The application icon: each style's artwork cut into the 512 tile (clear
// margins and corners, the artwork filling the rounded face), the plain
// icon when a style's artwork is missing, the provider the style picker
// loads its previews from, and the picker showing them. With
// HALCYONITE_SCREENSHOT_UI_DIR set (scripts/screenshots.sh ui) the tiles are
// saved there as app-icon-light.png and app-icon-classic.png, and the picker
// as dock-icon-picker-light.png / -dark.png.

#include "ui/QmlViewHarness.h"

#include "ui/controls/AppIconImage.h"
#include "ui/controls/AppIconImageProvider.h"
#include "ui/pickers/SegmentedOptionModel.h"

#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace halcyonite::ui {
namespace {

// The points of a 512 tile that must be clear: the margins and the corners
// of the inset face outside its rounded edge.
constexpr QPoint kClearPoints[] = {{0, 0},     {511, 511}, {25, 256}, {256, 25}, {486, 256},
                                   {256, 486}, {54, 54},   {457, 54}, {54, 457}, {457, 457}};
// And the points the artwork covers fully: the face's edges just inside,
// its middle, and inside each rounded corner.
constexpr QPoint kFacePoints[] = {{52, 256},  {256, 52},  {459, 256}, {256, 459}, {256, 256},
                                  {110, 110}, {401, 110}, {110, 401}, {401, 401}};

int alphaAt(const QImage& image, QPoint p)
{
    return qAlpha(image.pixel(p));
}

// Files the tests point the artwork paths at.
class ArtworkFolder {
public:
    QString path(const QString& name) const { return dir_.filePath(name); }

    // A picture of `size`: left half red, right half blue.
    QString twoColourPicture(const QString& name, QSize size, const char* format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
        EXPECT_TRUE(image.save(path(name), format));
        return path(name);
    }

    QString unreadable(const QString& name)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
        return path(name);
    }

private:
    QTemporaryDir dir_;
};

bool near(QColor a, QColor b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(AppIconTile, EachStyleIsA512TileWithClearMarginsAndCorners)
{
    const AppIconArtwork artwork;
    for (TaskbarIconStyle style : {TaskbarIconStyle::light, TaskbarIconStyle::classic}) {
        const bool classic = style == TaskbarIconStyle::classic;
        SCOPED_TRACE(classic ? "classic" : "light");
        const auto tile = appIconTile(artwork.of(style));
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->size(), QSize(512, 512));
        for (QPoint p : kClearPoints)
            EXPECT_EQ(alphaAt(*tile, p), 0) << p.x() << "," << p.y();
        for (QPoint p : kFacePoints)
            EXPECT_EQ(alphaAt(*tile, p), 255) << p.x() << "," << p.y();
        // The rounded edge is smoothed: somewhere on the corner's arc the
        // face is partly covered.
        int partlyCovered = 0;
        for (int y = 50; y < 132; ++y)
            for (int x = 50; x < 132; ++x)
                partlyCovered += alphaAt(*tile, {x, y}) > 0 && alphaAt(*tile, {x, y}) < 255;
        EXPECT_GT(partlyCovered, 40);
        // The light style is a light picture, the classic one a dark one.
        const int lightness = QColor(tile->pixel(256, 120)).lightness();
        EXPECT_TRUE(classic ? lightness < 100 : lightness > 180) << lightness;

        const QString shots = qEnvironmentVariable("HALCYONITE_SCREENSHOT_UI_DIR");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            EXPECT_TRUE(tile->save(shots + (classic ? "/app-icon-classic.png" : "/app-icon-light.png")));
        }
    }
    ASSERT_TRUE(makeAppIconImage());
    EXPECT_EQ(*makeAppIconImage(), *appIconTile(artwork.light));
}

TEST(AppIconTile, AnyPictureIsStretchedOverTheInsetFace)
{
    ArtworkFolder folder;
    struct Case {
        const char* name;
        QSize size;
        const char* format;
    };
    const Case cases[] = {{"wide.png", {30, 20}, "PNG"}, {"tall.jpeg", {40, 90}, "JPEG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tile = appIconTile(folder.twoColourPicture(c.name, c.size, c.format));
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->size(), QSize(512, 512));
        // Not fitted by aspect: the face is covered edge to edge, the left
        // half red and the right half blue.
        for (QPoint p : kFacePoints)
            EXPECT_EQ(alphaAt(*tile, p), 255) << p.x() << "," << p.y();
        EXPECT_TRUE(near(tile->pixel(60, 256), Qt::red));
        EXPECT_TRUE(near(tile->pixel(236, 70), Qt::red));
        EXPECT_TRUE(near(tile->pixel(276, 440), Qt::blue));
        EXPECT_TRUE(near(tile->pixel(452, 256), Qt::blue));
        EXPECT_EQ(alphaAt(*tile, {40, 256}), 0);
    }
}

TEST(AppIconTile, SmallerTilesScaleTheMargins)
{
    const auto tile = appIconTile(AppIconArtwork{}.light, 64);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->size(), QSize(64, 64));
    EXPECT_EQ(alphaAt(*tile, {3, 32}), 0); // margin 50/8 = 6.25
    EXPECT_EQ(alphaAt(*tile, {8, 32}), 255);
    EXPECT_EQ(alphaAt(*tile, {8, 8}), 0); // outside the corner (radius 10.25)
}

// The plain icon as Qt's own SVG icon engine draws it, for comparison.
QImage plainIconAsQtDrawsIt(int side)
{
    return QIcon(AppIconArtwork{}.plain).pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool samePicture(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (std::abs(qRed(p) - qRed(q)) > 3 || std::abs(qGreen(p) - qGreen(q)) > 3
                || std::abs(qBlue(p) - qBlue(q)) > 3 || std::abs(qAlpha(p) - qAlpha(q)) > 3)
                return false;
        }
    return true;
}

TEST(TaskbarIconImage, AStyleWithoutArtworkWearsThePlainIconAsItIs)
{
    ArtworkFolder folder;
    const AppIconArtwork shipped;
    enum class Expect { styleTile, plain, nothing };
    struct Case {
        const char* name;
        AppIconArtwork artwork;
        TaskbarIconStyle style;
        Expect expect;
    };
    const QString missing = folder.path("missing.svg");
    const QString garbage = folder.unreadable("garbage.svg");
    const QString garbageJpeg = folder.unreadable("garbage.jpeg");
    const Case cases[] = {
        {"light shipped", shipped, TaskbarIconStyle::light, Expect::styleTile},
        {"light missing", {missing, shipped.classic, shipped.plain}, TaskbarIconStyle::light, Expect::plain},
        {"light unreadable", {garbage, shipped.classic, shipped.plain}, TaskbarIconStyle::light, Expect::plain},
        {"light missing, classic unaffected",
         {missing, shipped.classic, shipped.plain},
         TaskbarIconStyle::classic,
         Expect::styleTile},
        {"classic unreadable", {shipped.light, garbageJpeg, shipped.plain}, TaskbarIconStyle::classic, Expect::plain},
        {"nothing readable", {missing, garbage, garbageJpeg}, TaskbarIconStyle::light, Expect::nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = taskbarIconImage(c.style, 512, c.artwork);
        switch (c.expect) {
        case Expect::styleTile:
            ASSERT_TRUE(image);
            EXPECT_EQ(*image, *appIconTile(c.artwork.of(c.style)));
            break;
        case Expect::plain:
            ASSERT_TRUE(image);
            // Not cut into a tile: the plain icon's own face reaches 50 px
            // from the edge, where a tile would still be clear.
            EXPECT_EQ(alphaAt(*image, {56, 256}), 255);
            EXPECT_TRUE(samePicture(*image, plainIconAsQtDrawsIt(512)));
            break;
        case Expect::nothing:
            EXPECT_FALSE(image);
            EXPECT_TRUE(taskbarIcon(c.style, c.artwork).isNull());
            break;
        }
    }
    EXPECT_FALSE(makeAppIconImage({missing, shipped.classic, shipped.plain}));
}

TEST(AppIconImageProvider, ServesEachStylesTileAtTheSizeAskedFor)
{
    AppIconImageProvider provider;
    struct Case {
        const char* id;
        QSize requested;
        QSize served; // empty: no picture
    };
    const Case cases[] = {
        {"light", {64, 64}, {64, 64}},       {"classic", {}, {512, 512}}, {"classic", {0, 128}, {128, 128}},
        {"light", {2048, 2048}, {512, 512}}, {"sepia", {64, 64}, {}},     {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.requested.width()));
        QSize size;
        const QImage image = provider.requestImage(QString::fromLatin1(c.id), &size, c.requested);
        if (c.served.isEmpty()) {
            EXPECT_TRUE(image.isNull());
        } else {
            EXPECT_EQ(image.size(), c.served);
            EXPECT_EQ(size, c.served);
        }
    }

    ArtworkFolder folder;
    const AppIconArtwork shipped;
    EXPECT_EQ(
        AppIconImageProvider::previewUrls(),
        (QHash<QString, QUrl>{{"light", QUrl("image://appicon/light")}, {"classic", QUrl("image://appicon/classic")}}));
    EXPECT_EQ(AppIconImageProvider::previewUrls({shipped.light, folder.path("missing.svg"), shipped.plain}),
              (QHash<QString, QUrl>{{"light", QUrl("image://appicon/light")}}));
}

// Every item of the visual tree below `item` (what Repeaters made too) named
// `objectName`.
std::vector<QQuickItem*> itemsNamed(QQuickItem* item, const QString& objectName)
{
    std::vector<QQuickItem*> found;
    if (item->objectName() == objectName)
        found.push_back(item);
    for (QQuickItem* child : item->childItems())
        for (QQuickItem* named : itemsNamed(child, objectName))
            found.push_back(named);
    return found;
}

// The style picker with the tiles as its previews, as the settings show it.
TEST(TaskbarIconPickerView, ShowsEachStylesTileInItsSegment)
{
    SegmentedOptionModel::setPreviewImages(QStringLiteral("TaskbarIconSegmentedControl"),
                                           AppIconImageProvider::previewUrls());
    for (const bool dark : {false, true}) {
        testing::QmlViewHarness harness;
        harness.engine().addImageProvider(QLatin1String(AppIconImageProvider::providerId), new AppIconImageProvider);
        harness.setDark(dark);
        ASSERT_TRUE(harness.show(R"(
SegmentedOptionControl { width: 340; member: "TaskbarIconSegmentedControl"; selection: "light" })",
                                 {372, 120}));
        const std::vector<QQuickItem*> previews = itemsNamed(harness.root(), QStringLiteral("preview"));
        ASSERT_EQ(previews.size(), 2);
        QImage shot;
        for (QQuickItem* preview : previews) {
            EXPECT_TRUE(preview->isVisible());
            EXPECT_TRUE(QTest::qWaitFor([&] { return preview->property("status").toInt() == 1; }, 3000))
                << preview->property("source").toString().toStdString(); // Image.Ready
        }
        ASSERT_TRUE(harness.waitForFrame()); // laid out around the ready tiles
        shot = harness.grab();
        ASSERT_FALSE(shot.isNull());
        // Each preview shows its tile: the light one light, the classic one
        // dark, in the middle of the 64 px picture.
        std::vector<int> lightness;
        for (QQuickItem* preview : previews) {
            const QPointF top = preview->mapToScene({preview->width() / 2, preview->height() * 0.3});
            const qreal ratio = shot.devicePixelRatio();
            lightness.push_back(QColor(shot.pixel((top * ratio).toPoint())).lightness());
        }
        std::sort(lightness.begin(), lightness.end());
        EXPECT_LT(lightness.front(), 100);
        EXPECT_GT(lightness.back(), 180);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
        testing::saveScreenshot(shot, QStringLiteral("dock-icon-picker"), dark);
    }
    SegmentedOptionModel::setPreviewImages(QStringLiteral("TaskbarIconSegmentedControl"), {});
}

} // namespace
} // namespace halcyonite::ui
