// Scene preview pictures: the placeholder drawn from a payload, and the
// flattening of any picture into a 420 x 236 JPEG.

#include "scenes/ScenePreviewImages.h"
#include "scenes/SceneTestFixtures.h"

#include <QImage>
#include <QTemporaryDir>

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace halcyonite {
namespace {

// Colour channel c of `fg` at `alpha` over an opaque background, 0..255.
int over(double fg, double alpha, double bg)
{
    // Components run from 0 to 1. For example over(0.72, 0.58, 0.04) is 0.4176 + 0.0168 = 0.4344,
    // which times 255 rounds to 111. With an alpha of 1 the background drops out.
    return int(std::lround((fg * alpha + bg * (1 - alpha)) * 255));
}

// Only the theme is set. The four maps stay empty, so whatever a test does not fill in has to come
// from the drawing's defaults.
ScenePayload payloadOf(std::string theme)
{
    return ScenePayload{std::move(theme), {}, {}, {}, {}};
}

// The tolerance applies to each channel separately and leaves room for gradient steps, rounding
// and JPEG loss.
void expectNear(const QColor& actual, int r, int g, int b, int tolerance, const char* where)
{
    EXPECT_NEAR(actual.red(), r, tolerance) << where;
    EXPECT_NEAR(actual.green(), g, tolerance) << where;
    EXPECT_NEAR(actual.blue(), b, tolerance) << where;
}

// Pixels clearly lighter than the dark background in a rectangle.
int lightPixels(const QImage& image, QRect area)
{
    // QRect's bottom() and right() are the last row and column inside the rectangle, so the loops
    // must include them.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > 150)
                ++count;
    return count;
}

TEST(PlaceholderPreview, DrawsTheTintGradientAndCurve)
{
    const QImage image = ScenePreviewImages::drawPlaceholderPreview(payloadOf("nothing-known"));
    ASSERT_EQ(image.size(), QSize(420, 236));

    // The gradient starts at the top-left corner with the default tint at
    // 0.58 and ends in the bottom-right corner at (0.08, 0.09, 0.12).
    expectNear(image.pixelColor(0, 0), over(0.72, 0.58, 0.04), over(0.92, 0.58, 0.05), over(0.98, 0.58, 0.07), 6,
               "top left");
    // An alpha of 1 turns the helper into a plain conversion, here to about (20, 23, 31).
    expectNear(image.pixelColor(419, 235), over(0.08, 1, 0), over(0.09, 1, 0), over(0.12, 1, 0), 6, "bottom right");

    // The curve's middle lies at (197.4, 118) from the bottom left; it is
    // drawn in the tint at 0.78, well above the gradient around it.
    const QColor onCurve = image.pixelColor(197, 236 - 118);
    // Image rows count down from the top while the curve is given from the bottom, hence 236 - y.
    // This sample sits 22 rows above the one on the curve, where only the gradient shows.
    const QColor besideCurve = image.pixelColor(197, 236 - 140);
    EXPECT_GT(onCurve.green(), besideCurve.green() + 60);
    // The same comparison at the left end: the curve passes 60 above the bottom at x = 18, and the
    // pixel 30 rows higher is background.
    EXPECT_GT(image.pixelColor(18, 236 - 60).green(), image.pixelColor(18, 236 - 90).green() + 60) << "curve start";

    EXPECT_EQ(ScenePreviewImages::placeholderTitle(payloadOf("nothing-known")), "SCENE");
    // The rectangle covers rows 208 to 223, which leaves 12 rows free below the title.
    EXPECT_GT(lightPixels(image, QRect(14, 236 - 12 - 16, 50, 16)), 20) << "title at the bottom left";
    EXPECT_EQ(lightPixels(image, QRect(300, 212, 120, 24)), 0) << "no detail line";
}

TEST(PlaceholderPreview, TakesMissingTintComponentsFromTheDefault)
{
    ScenePayload payload = payloadOf("contour");
    // Red and green come from the list and the missing blue stays at the default 0.98, so a short
    // list is filled up rather than rejected.
    payload.colors["tint"] = {0.2f, 0.4f};
    const QColor corner = ScenePreviewImages::drawPlaceholderPreview(payload).pixelColor(0, 0);
    expectNear(corner, over(0.2, 0.58, 0.04), over(0.4, 0.58, 0.05), over(0.98, 0.58, 0.07), 6, "two entries");

    payload.colors["tint"] = {};
    expectNear(ScenePreviewImages::drawPlaceholderPreview(payload).pixelColor(0, 0), over(0.72, 0.58, 0.04),
               over(0.92, 0.58, 0.05), over(0.98, 0.58, 0.07), 6, "empty list");
}

TEST(PlaceholderPreview, TitlesNameTheTheme)
{
    EXPECT_EQ(ScenePreviewImages::placeholderTitle(payloadOf("liquidGlass")), "LIQUID GLASS");
    EXPECT_EQ(ScenePreviewImages::placeholderTitle(payloadOf("neon")), "NEON WIREFRAME");
    // The title is a display name and need not resemble the stored theme value.
    EXPECT_EQ(ScenePreviewImages::placeholderTitle(payloadOf("helix")), "DNA");
    // Theme values match by exact case, so "Neon" counts as unknown and gets the fallback title.
    EXPECT_EQ(ScenePreviewImages::placeholderTitle(payloadOf("Neon")), "SCENE");
}

TEST(PlaceholderPreview, DetailLineOfLiquidGlass)
{
    // Each case starts from an empty payload of its theme, lets fill change it, and compares the
    // whole detail text.
    struct Case {
        std::string theme;
        std::function<void(ScenePayload&)> fill;
        QString detail;
    };
    // An enabled lens without shape or size reads "circle 0.05", and a refraction of -0.0004 keeps
    // its sign when rounded to three places. The order matters, because the case at index 3 is
    // drawn again below.
    const std::vector<Case> cases{
        {"liquidGlass", [](ScenePayload&) {}, ""},
        {"liquidGlass", [](ScenePayload& p) { p.bools["liquidGlassLensEnabled"] = true; }, "Lens:circle 0.05"},
        {"liquidGlass",
         [](ScenePayload& p) {
             // A lens that is switched off contributes nothing, even when a size is stored.
             p.bools["liquidGlassLensEnabled"] = false;
             p.numbers["liquidGlassLensSize"] = 0.2f;
         },
         ""},
        {"liquidGlass",
         [](ScenePayload& p) {
             p.numbers["liquidGlassRefraction"] = 0.12f;
             p.bools["liquidGlassLensEnabled"] = true;
             p.strings["liquidGlassLensShape"] = "hexagon";
             // 0.125 is exact in binary, so two decimals meet a true tie. The expected 0.12 fixes
             // that it goes to the even digit and not up to 0.13.
             p.numbers["liquidGlassLensSize"] = 0.125f;
         },
         QString::fromUtf8("R:0.120 \u00B7 Lens:hexagon 0.12")},
        {"liquidGlass", [](ScenePayload& p) { p.numbers["liquidGlassRefraction"] = -0.0004f; }, "R:-0.000"},
        {"tide",
         [](ScenePayload& p) {
             // The same values under another theme must give no text: the theme decides, not the
             // presence of the keys.
             p.numbers["liquidGlassRefraction"] = 0.12f;
             p.bools["liquidGlassLensEnabled"] = true;
         },
         ""},
    };
    for (const auto& c : cases) {
        ScenePayload payload = payloadOf(c.theme);
        c.fill(payload);
        EXPECT_EQ(ScenePreviewImages::placeholderDetailText(payload), c.detail) << c.detail.toStdString();
    }

    ScenePayload payload = payloadOf("liquidGlass");
    // Index 3 is the case with both refraction and lens, the longest text in the table.
    cases[3].fill(payload);
    const QImage image = ScenePreviewImages::drawPlaceholderPreview(payload);
    EXPECT_GT(lightPixels(image, QRect(250, 236 - 10 - 12, 160, 12)), 0) << "detail at the bottom right";
    // The text should end at x = 410. The strip starts at 412, which allows for soft glyph edges.
    EXPECT_EQ(lightPixels(image, QRect(412, 200, 8, 36)), 0) << "ends 10 points from the right edge";
}

TEST(PlaceholderPreview, LiquidGlassPictureBehindATintVeil)
{
    // The folder and its files are deleted when this object goes out of scope, so it has to
    // outlive the drawings below.
    QTemporaryDir folder;
    const QString picture = folder.path() + "/blue.png";
    QImage blue(40, 30, QImage::Format_RGB32);
    // One flat colour makes the result independent of how the 40 x 30 picture is scaled or
    // cropped.
    blue.fill(QColor(0, 0, 255));
    ASSERT_TRUE(blue.save(picture));

    ScenePayload payload = payloadOf("liquidGlass");
    payload.colors["tint"] = {1.0f, 0.0f, 0.0f};
    payload.strings["liquidGlassImagePath"] = picture.toStdString();
    const QColor centre = ScenePreviewImages::drawPlaceholderPreview(payload).pixelColor(210, 100);
    // Blue at 0.85 over the dark fill, then red at 0.18 over that.
    const double red = 0.04 * 0.15, green = 0.05 * 0.15, bluePart = 0.85 + 0.07 * 0.15;
    // Worked out, the layers give about (47, 2, 180): the blue part is 0.8605 before the veil and
    // 0.7056 after it.
    expectNear(centre, over(1.0, 0.18, red), over(0.0, 0.18, green), over(0.0, 0.18, bluePart), 6, "picture");

    // Nothing that is not a plain picture file is read, and a FIFO without a
    // writer never blocks the drawing.
    const QString fifo = folder.path() + "/fifo.png";
    // Opening a FIFO for reading normally waits until a writer appears, so a careless open would
    // hang the test here instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const std::string& path : {std::string("/no/such/picture.png"), folder.path().toStdString(), std::string(),
                                    fifo.toStdString(), std::string("/dev/zero")}) {
        payload.strings["liquidGlassImagePath"] = path;
        const QColor corner = ScenePreviewImages::drawPlaceholderPreview(payload).pixelColor(0, 0);
        // Each of these paths falls back to the gradient in the payload's own red tint, about 152
        // in the red channel at this corner.
        expectNear(corner, over(1.0, 0.58, 0.04), over(0.0, 0.58, 0.05), over(0.0, 0.58, 0.07), 6, path.c_str());
    }

    ScenePayload other = payloadOf("tide");
    other.strings["liquidGlassImagePath"] = picture.toStdString();
    const QColor corner = ScenePreviewImages::drawPlaceholderPreview(other).pixelColor(0, 0);
    // With the default tint the gradient gives a green of about 141 here. The blue picture under a
    // veil of that tint would give about 44, so 100 tells the two apart.
    EXPECT_GT(corner.green(), 100) << "other themes keep the gradient";
}

TEST(PreviewJpeg, FlattensAnyPictureOntoTheCanvas)
{
    // No picture and a null QImage both yield no data rather than a blank JPEG.
    EXPECT_FALSE(ScenePreviewImages::makePreviewJPEGData(std::nullopt));
    EXPECT_FALSE(ScenePreviewImages::makePreviewJPEGData(QImage()));

    // Neither 30 x 500 nor 1000 x 100 has the canvas's proportions. The corners checked below
    // would show bars if the picture were fitted instead of stretched.
    QImage tall(30, 500, QImage::Format_ARGB32);
    tall.fill(QColor(255, 255, 0));
    QImage clear(1000, 100, QImage::Format_ARGB32);
    // JPEG has no alpha channel, so transparent areas have to land on some colour, and black is
    // the one expected.
    clear.fill(Qt::transparent);
    for (const auto& [picture, expected] : {std::pair{tall, QColor(255, 255, 0)}, std::pair{clear, QColor(0, 0, 0)}}) {
        auto jpeg = ScenePreviewImages::makePreviewJPEGData(picture);
        ASSERT_TRUE(jpeg.has_value());
        // FF D8 is the marker that opens every JPEG stream.
        EXPECT_EQ((*jpeg)[0], 0xFF);
        EXPECT_EQ((*jpeg)[1], 0xD8);
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(jpeg->data(), int(jpeg->size()), "JPEG"));
        EXPECT_EQ(decoded.size(), QSize(420, 236));
        for (QPoint p : {QPoint(0, 0), QPoint(419, 235), QPoint(210, 118)})
            expectNear(decoded.pixelColor(p), expected.red(), expected.green(), expected.blue(), 8, "stretched");
    }
}

} // namespace
} // namespace halcyonite
