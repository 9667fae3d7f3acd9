// The watering-can pages: colours, refusal of colour texts that are not
// colours, and the drawing parsed as SVG.

#include "engine/overlays/WateringCanHTML.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <limits>

namespace halcyonite {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// What parse() gathers from one page. names lists the start tags in document order with repeats,
// and an empty error means the reader met no fault.
struct Parsed {
    QString error;
    QStringList names;
    int svgElementsInNamespace = 0;
    int scripts = 0;
};

// Reads the page as XML, which is stricter than HTML: an unclosed tag or unquoted attribute ends
// up in error. inSvg stays set after the first svg element, so the namespace test is what keeps
// later elements outside SVG from being counted.
Parsed parse(const QString& text)
{
    Parsed p;
    QXmlStreamReader reader(text);
    bool inSvg = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QString name = reader.name().toString();
        p.names << name;
        inSvg = inSvg || name == "svg";
        if (inSvg && reader.namespaceUri() == QLatin1String("http://www.w3.org/2000/svg"))
            ++p.svgElementsInNamespace;
        if (name == "script")
            ++p.scripts;
    }
    // atEnd() is also true after an error, so the loop ends the same way for a broken page and
    // only this check tells them apart.
    if (reader.hasError())
        p.error = reader.errorString() + " at line " + QString::number(reader.lineNumber());
    return p;
}

TEST(WateringCanPage, colours)
{
    struct Case {
        RGBColor colour;
        const char* body;
        const char* lid;
    };
    // The lids fit a mix of 12 % towards white, done before limiting to 0..1. Green 0 gives 0.12,
    // or 1f; blue 0.5 gives 0.56, or 8f. Green -1 gives -0.76 and so 00, where limiting first
    // would give 1f. One NaN component turns both colours white.
    const Case cases[] = {
        {{0, 0, 0}, "#000000", "#1f1f1f"},
        {{1, 1, 1}, "#ffffff", "#ffffff"},
        {{1, 0, 0}, "#ff0000", "#ff1f1f"},
        {{0.949f, 0.6078f, 0.6078f}, "#f29b9b", "#f4a7a7"},
        {{2.0f, -1.0f, 0.5f}, "#ff0080", "#ff008f"},
        {{nan, 0.2f, 0.2f}, "#ffffff", "#ffffff"}, // not a colour: drawn white
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto colours = WateringCanHTML::canColors(c.colour);
        EXPECT_EQ(colours.bodyHex, c.body);
        EXPECT_EQ(colours.lidHex, c.lid);
    }
}

TEST(WateringCanPage, pagesOfTwoColoursDifferOnlyWhereTheColoursGo)
{
    const QString red = WateringCanHTML::documentFor({1, 0, 0});
    const QString black = WateringCanHTML::documentFor({0, 0, 0});
    EXPECT_EQ(red.count("#ff0000"), 2); // spout and body
    EXPECT_EQ(red.count("#ff1f1f"), 1); // lid
    // Putting black's two colours in place of red's must give the black page exactly, so nothing
    // else may depend on the colour.
    QString swapped = red;
    swapped.replace("#ff0000", "#000000").replace("#ff1f1f", "#1f1f1f");
    EXPECT_EQ(swapped, black);
    EXPECT_EQ(WateringCanHTML::document("#ff0000", "#ff1f1f"), red);
}

TEST(WateringCanPage, colourTextsThatAreNotColoursAreRefused)
{
    // Several of these have the right seven characters, such as "ff0000#", "#gg0000" and the one
    // ending in a quote, so a length check alone would not refuse them. Each is tried as body and
    // as lid.
    for (const char* bad :
         {"", "#ff00", "#ff00000", "ff0000#", "#gg0000", R"x(#fff"/><script>alert(1)</script>)x", "red", "#ff000\""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(WateringCanHTML::document(bad, "#ffffff"));
        EXPECT_FALSE(WateringCanHTML::document("#ffffff", bad));
    }
    EXPECT_TRUE(WateringCanHTML::document("#A0b1C2", "#ffffff"));
}

TEST(WateringCanPage, bothFormsAreWellFormedSvg)
{
    for (const QString& page : {WateringCanHTML::documentFor({0.3f, 0.6f, 0.9f}), WateringCanHTML::overlayDocument()}) {
        const Parsed parsed = parse(page);
        // Stops here on a parse error, since the counts below would then cover only part of the
        // page.
        ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        EXPECT_EQ(parsed.scripts, 0);
        // svg, three streams, the can group and its twelve shapes.
        EXPECT_EQ(parsed.svgElementsInNamespace, 1 + 3 + 1 + 12);
        EXPECT_EQ(parsed.names.count("svg"), 1);
        EXPECT_TRUE(page.contains(R"x(viewBox="-10 0 120 120")x"));
        EXPECT_TRUE(page.contains(R"x(<g transform="rotate(-20 60 60)">)x"));
        EXPECT_EQ(page.count(R"x(<path class="water-stream" d=")x"), 3);
    }
}

TEST(WateringCanPage, theOverlayFormTakesItsColoursAndFlowFromVariables)
{
    const QString page = WateringCanHTML::overlayDocument();
    EXPECT_TRUE(page.contains("--can-body: #f29b9b;"));
    EXPECT_TRUE(page.contains("--can-lid: #f8a3a3;"));
    // The fallback in var() keeps the water running while nobody has set the variable.
    EXPECT_TRUE(page.contains("animation-play-state: var(--water-flow-play-state, running);"));
    EXPECT_EQ(page.count(R"x(fill="var(--can-body)")x"), 2);
    EXPECT_EQ(page.count(R"x(fill="var(--can-lid)")x"), 1);
    // The lookahead lets through only fixed fills that begin with one of the listed values; a can
    // colour written directly, such as #f29b9b, would match and fail.
    EXPECT_FALSE(page.contains(QRegularExpression(R"x(fill="#(?!111|666|fff|ff6666))x")));
    // The default can colour on the overlay page is the colour its variables start with.
    EXPECT_EQ(WateringCanHTML::canColors({0.949f, 0.6078f, 0.6078f}).bodyHex, "#f29b9b");
}

} // namespace
} // namespace halcyonite
