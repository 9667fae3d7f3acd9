// System symbols by name: every name of the table draws its installed
// artwork as a silhouette in the colour asked for, fitted and centred in the
// box; unknown names (also ones shaped like paths) draw nothing and are not
// errors; glyphs of an SVG font become documents of their own with y flipped.

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <string>

#include "platform/SvgFontGlyphs.h"
#include "platform/SymbolImage.h"
#include "platform/SymbolNameTable.h"

namespace halcyonite::platform {
namespace {

struct Coverage {
    int pixels = 0;           // alpha above zero
    QRect bounds;             // of those pixels
    bool singleColour = true; // every covered pixel, un-premultiplied, is the colour asked for
};

Coverage coverageOf(const QImage& image, QColor colour)
{
    Coverage coverage;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    int left = pixels.width(), top = pixels.height(), right = -1, bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb px = pixels.pixel(x, y);
            if (qAlpha(px) == 0)
                continue;
            ++coverage.pixels;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            // Un-premultiplying faint edge pixels loses precision: judge the
            // colour where the coverage is solid.
            if (qAlpha(px) > 200
                && (std::abs(qRed(px) - colour.red()) > 3 || std::abs(qGreen(px) - colour.green()) > 3
                    || std::abs(qBlue(px) - colour.blue()) > 3))
                coverage.singleColour = false;
        }
    }
    if (right >= 0)
        coverage.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return coverage;
}

TEST(SymbolImageTest, EveryListedNameDrawsItsArtworkFittedInTheBoxInTheColourAskedFor)
{
    const QRectF box(16, 24, 64, 48);
    const QColor colour(40, 180, 90);
    const QStringList names = SymbolImage::names();
    ASSERT_GE(names.size(), 300);
    std::set<QString> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), std::size_t(names.size())) << "a name listed twice";

    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(SymbolImage::isKnown(name));
        const QImage image = SymbolImage::image(name, QSize(96, 96), box, colour);
        ASSERT_FALSE(image.isNull()) << "artwork missing";
        EXPECT_EQ(image.size(), QSize(96, 96));
        const Coverage coverage = coverageOf(image, colour);
        EXPECT_GT(coverage.pixels, 40) << "draws (almost) nothing";
        EXPECT_TRUE(coverage.singleColour);
        // Inside the box (a pixel of anti-aliasing aside), and using it: the
        // artwork is scaled to the box, not drawn at its own tiny size.
        EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(QRectF(coverage.bounds)))
            << coverage.bounds.x() << "," << coverage.bounds.y();
        EXPECT_GT(std::max(coverage.bounds.width() / box.width(), coverage.bounds.height() / box.height()), 0.5);
    }
}

TEST(SymbolImageTest, TheNamesTheThemesAndPickersUseAreKnown)
{
    // The glyph swarm's default item and the lens's default symbol, the
    // symbol picker's short list and a few the panels show.
    for (const char* name : {"leaf", "drop.fill", "sparkles", "circle.fill", "square.fill", "triangle.fill",
                             "diamond.fill", "hexagon.fill", "star.fill", "heart.fill", "leaf.fill", "flame.fill",
                             "snowflake", "moon.fill", "sun.max.fill", "bolt.fill", "chevron.down", "info.circle"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SymbolImage::isKnown(QString::fromUtf8(name)));
        EXPECT_FALSE(SymbolImage::image(QString::fromUtf8(name), {32, 32}, {0, 0, 32, 32}).isNull());
    }
}

TEST(SymbolImageTest, DifferentSymbolsDrawDifferentPictures)
{
    const QRectF box(8, 8, 48, 48);
    const QImage leaf = SymbolImage::image("leaf", {64, 64}, box);
    const QImage star = SymbolImage::image("star.fill", {64, 64}, box);
    const QImage starOutline = SymbolImage::image("star", {64, 64}, box);
    ASSERT_FALSE(leaf.isNull());
    EXPECT_NE(leaf, star);
    EXPECT_NE(star, starOutline);
    // A filled star covers more than its outline.
    EXPECT_GT(coverageOf(star, Qt::white).pixels, coverageOf(starOutline, Qt::white).pixels * 3 / 2);
}

TEST(SymbolImageTest, UnknownNamesDrawNothingAndAreNotErrors)
{
    // Names are matched exactly; a name never becomes a file path.
    for (const char* name :
         {"", "no.such.symbol", "Leaf", " leaf", "leaf ", "stars", "droplet-fill", "../bootstrap-icons/svg/star",
          "/usr/share/bootstrap-icons/svg/star.svg", "leaf.svg", "star.fill\n"}) {
        SCOPED_TRACE(name);
        const QString symbol = QString::fromUtf8(name);
        EXPECT_FALSE(SymbolImage::isKnown(symbol));
        EXPECT_TRUE(SymbolImage::image(symbol, {32, 32}, {0, 0, 32, 32}).isNull());

        QImage canvas(32, 32, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        EXPECT_FALSE(SymbolImage::draw(painter, symbol, QRectF(0, 0, 32, 32), Qt::white));
        painter.end();
        EXPECT_EQ(coverageOf(canvas, Qt::white).pixels, 0);
    }
}

TEST(SymbolImageTest, AnEmptyBoxOrCanvasDrawsNothing)
{
    EXPECT_TRUE(SymbolImage::image("leaf", {0, 0}, {0, 0, 10, 10}).isNull());
    EXPECT_TRUE(SymbolImage::image("leaf", {10, 10}, {2, 2, 0, 5}).isNull());
    EXPECT_TRUE(SymbolImage::image("leaf", {10, 10}, {2, 2, -4, 5}).isNull());
}

TEST(SymbolImageTest, DrawPaintsIntoThePaintersTarget)
{
    QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    EXPECT_TRUE(SymbolImage::draw(painter, "circle.fill", QRectF(32, 32, 32, 32), Qt::red));
    painter.end();
    const Coverage coverage = coverageOf(canvas, Qt::red);
    EXPECT_GT(coverage.pixels, 400);
    EXPECT_GE(coverage.bounds.left(), 31);
    EXPECT_GE(coverage.bounds.top(), 31);
    EXPECT_TRUE(coverage.singleColour);
}

// A small SVG font on disk, as icon sets ship them.
class SvgFontFixture : public ::testing::Test {
protected:
    QString write(const QByteArray& text)
    {
        const QString path = dir.filePath(QStringLiteral("font%1.svg").arg(++count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    QTemporaryDir dir;
    int count = 0;
};

TEST_F(SvgFontFixture, AGlyphBecomesADocumentOfItsEmSquareWithYFlipped)
{
    // A square in the top half of the em: font units run up from the
    // baseline, 80 above it and 20 below.
    const QString path = write(R"(<?xml version="1.0"?>
<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">
<svg xmlns="http://www.w3.org/2000/svg"><defs>
<font horiz-adv-x="100"><font-face units-per-em="100" ascent="80" descent="-20"/>
<glyph glyph-name="top-block" unicode="&#xF001;" d="M0 50L100 50L100 80L0 80Z"/>
<glyph glyph-name="empty" unicode="&#xF002;" d="  "/>
<glyph glyph-name="sneaky" unicode="&#xF003;" d="M0 0Z&quot;/&gt;&lt;image href=&quot;x"/>
</font></defs></svg>)");
    const auto document = SvgFontGlyphs::glyphDocument(path, "top-block");
    ASSERT_TRUE(document.has_value());

    // Drawn 100 x 100, the block fills the top 30 rows and nothing below.
    QSvgRenderer renderer(*document);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBoxF(), QRectF(0, 0, 100, 100));
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, 100, 100));
    }
    EXPECT_GT(qAlpha(image.pixel(50, 15)), 200);
    EXPECT_EQ(qAlpha(image.pixel(50, 45)), 0);
    EXPECT_EQ(qAlpha(image.pixel(50, 90)), 0);

    EXPECT_FALSE(SvgFontGlyphs::glyphDocument(path, "missing").has_value());
    EXPECT_FALSE(SvgFontGlyphs::glyphDocument(path, "empty").has_value());
    // Outline text that is not path data never reaches a document.
    EXPECT_FALSE(SvgFontGlyphs::glyphDocument(path, "sneaky").has_value());
}

TEST_F(SvgFontFixture, AFontIsReadOnceUntilForgottenThenReadAgain)
{
    const auto font = [](const char* glyphName) {
        return QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg"><defs><font horiz-adv-x="100">)"
                          R"(<font-face units-per-em="100" ascent="100" descent="0"/><glyph glyph-name=")")
            + glyphName + R"(" d="M0 0L100 0L100 100Z"/></font></defs></svg>)";
    };
    const QString path = write(font("first"));
    ASSERT_TRUE(SvgFontGlyphs::glyphDocument(path, "first").has_value());

    // The file changed on disk: the outlines read before still answer.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(font("second"));
    }
    EXPECT_TRUE(SvgFontGlyphs::glyphDocument(path, "first").has_value());
    EXPECT_FALSE(SvgFontGlyphs::glyphDocument(path, "second").has_value());

    // Forgotten, the font is read again as the file now stands.
    SvgFontGlyphs::forgetFonts();
    EXPECT_FALSE(SvgFontGlyphs::glyphDocument(path, "first").has_value());
    EXPECT_TRUE(SvgFontGlyphs::glyphDocument(path, "second").has_value());
}

TEST_F(SvgFontFixture, FilesThatAreNotFontsGiveNoGlyphs)
{
    EXPECT_FALSE(SvgFontGlyphs::glyphDocument(dir.filePath("absent.svg"), "leaf").has_value());
    EXPECT_FALSE(SvgFontGlyphs::glyphDocument(write("not xml at all <<<"), "leaf").has_value());
    EXPECT_FALSE(
        SvgFontGlyphs::glyphDocument(write("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"), "leaf").has_value());
    // A directory is not a font file either.
    EXPECT_FALSE(SvgFontGlyphs::glyphDocument(dir.path(), "leaf").has_value());
}

} // namespace
} // namespace halcyonite::platform
