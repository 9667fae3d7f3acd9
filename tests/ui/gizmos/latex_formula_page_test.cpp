// The formula page's text, byte for byte, and what it lets through.

#include "ui/gizmos/LaTeXFormulaPage.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace halcyonite::ui;

// Checks the HTML page built around a formula: its exact text for one preset, the escaping of the
// formula, and which colours reach its style. The expected page is read from the source tree
// through fixture(). A file that cannot be opened fails the test without stopping it, and the
// empty text returned then fails the comparison as well. The colour cases run through isCssColor()
// and formulaPage() together, so the two have to agree on what is accepted.
QString fixture(const char* name)
{
    QFile file(QStringLiteral(HALCYONITE_SOURCE_DIR "/tests/ui/gizmos/fixtures/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

TEST(FormulaPage, ByteForByteForTheSineCosinePreset)
{
    const QString page =
        formulaPage(QStringLiteral("y = a\\sin(bx + \\phi) + c\\cos(dx - \\phi)"), QStringLiteral("#1F2430"));
    EXPECT_EQ(page.toUtf8(), fixture("formula-page-sine-cosine.html").toUtf8());
    // The page ends without a newline, so a fixture saved with a final one no longer matches.
    EXPECT_FALSE(page.endsWith(QLatin1Char('\n')));
    // The typesetter is the local copy, under the CDN's own path.
    EXPECT_TRUE(page.contains(QStringLiteral("src=\"qrc:/halcyonite/web/npm/mathjax@3/es5/tex-svg.js\"")));
    EXPECT_FALSE(page.contains(QStringLiteral("https:")));
}

TEST(FormulaPage, FormulaIsEscapedOnce)
{
    EXPECT_EQ(escapedHtmlText(QStringLiteral("a < b")), "a &lt; b");
    EXPECT_EQ(escapedHtmlText(QStringLiteral("x & y > z")), "x &amp; y &gt; z");
    // Quotes pass unchanged; the formula lands in the text of a div, where they need no escaping.
    EXPECT_EQ(escapedHtmlText(QStringLiteral("\"q\"")), "\"q\"");
    // The C++ literal halves its backslashes, so the formula holds two, the TeX row break, and
    // they must arrive intact. Each ampersand becomes &amp; once; a second pass would give
    // &amp;amp;.
    EXPECT_TRUE(formulaPage(QStringLiteral("a &= b \\\\ c &= d"), QStringLiteral("#fff"))
                    .contains(QStringLiteral("<div id=\"math\">\\[a &amp;= b \\\\ c &amp;= d\\]</div>")));
    // An empty formula still gets its display delimiters.
    EXPECT_TRUE(
        formulaPage(QString(), QStringLiteral("#fff")).contains(QStringLiteral("<div id=\"math\">\\[\\]</div>")));
}

struct ColourCase {
    const char* text;
    bool accepted;
};

class FormulaColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(FormulaColour, OnlyACssColourReachesTheStyle)
{
    const ColourCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(isCssColor(text), c.accepted) << c.text;
    const QString page = formulaPage(QStringLiteral("x"), text);
    // A refused colour leaves the declaration with an empty value, "color: ;", and the rest of the
    // line as it was.
    const QString declaration =
        QStringLiteral("background: transparent; color: ") + (c.accepted ? text : QString()) + ";\n";
    EXPECT_TRUE(page.contains(declaration)) << c.text;
    // Every string contains the empty string, so the absence check would always fail for the ""
    // case.
    if (!c.accepted && !text.isEmpty()) {
        EXPECT_FALSE(page.contains(text)) << c.text;
    }
}

// Three, four, six or eight hex digits pass; two or five do not. The whole text has to be a
// colour: "red" passes, but "red" followed by anything else here is refused, and so is rgb(1,2,3).
INSTANTIATE_TEST_SUITE_P(Colours, FormulaColour,
                         ::testing::Values(ColourCase{"#1F2430", true}, ColourCase{"#EAF0FF", true},
                                           ColourCase{"#fff", true}, ColourCase{"#ffff", true},
                                           ColourCase{"#11223344", true}, ColourCase{"red", true},
                                           ColourCase{"rebeccapurple", true}, ColourCase{"", false},
                                           ColourCase{"#ff", false}, ColourCase{"#fffff", false},
                                           ColourCase{"#ggg", false}, ColourCase{"rgb(1,2,3)", false},
                                           ColourCase{"red;}</style><script>alert(1)</script>", false},
                                           ColourCase{"red; background: url(https://example.com/x)", false}));

} // namespace
