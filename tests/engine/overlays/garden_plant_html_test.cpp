// The garden plant page: its drawing parses as SVG for every plant, the
// values the page derives from its inputs, the artwork tables, and the
// process-wide page cache (quantised keys, the reset at 512 pages, callers on
// several threads at once).

#include "engine/overlays/GardenPlantHTML.h"
#include "engine/overlays/PlantArtwork.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace halcyonite {
namespace {

using RenderMode = GardenPlantHTML::RenderMode;

// Stand for inputs that are not usable numbers. Clamping alone would not catch nan, since
// comparisons with it are false.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
const QString svgNamespace = QStringLiteral("http://www.w3.org/2000/svg");

// One start tag, flattened: nesting and text are not kept, so the tests rely on document order and
// on classes to find parts.
struct Element {
    QString name;
    QString namespaceUri;
    std::map<QString, QString> attributes;

    QString attribute(const QString& key) const
    {
        // A missing attribute gives an empty string, just like one written as empty. Where the
        // difference matters, the tests count the key in attributes instead.
        const auto it = attributes.find(key);
        return it == attributes.end() ? QString() : it->second;
    }
    // Splits in written order and drops extra spaces, so a class list can be compared as a whole
    // with a QStringList.
    QStringList classes() const { return attribute("class").split(' ', Qt::SkipEmptyParts); }
};

// The result of parse. error is empty when the text was well formed; otherwise elements holds only
// what came before the fault, so tests check error first.
struct ParsedPage {
    QString error;
    std::vector<Element> elements; // document order
    QString styleText;

    std::vector<Element> withClass(const QString& name) const
    {
        std::vector<Element> found;
        for (const Element& e : elements)
            if (e.classes().contains(name))
                found.push_back(e);
        return found;
    }
};

// The whole page is written so that an XML parser reads it: the drawing is
// checked as SVG in its namespace, the rest as well-formed markup.
ParsedPage parse(const QString& text)
{
    ParsedPage page;
    QXmlStreamReader reader(text);
    bool inStyle = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // The namespace comes from the reader, which applies an xmlns on svg to the elements
            // inside it. That lets a test see whether a shape really belongs to the drawing.
            Element e{reader.name().toString(), reader.namespaceUri().toString(), {}};
            for (const QXmlStreamAttribute& a : reader.attributes())
                e.attributes[a.qualifiedName().toString()] = a.value().toString();
            inStyle = e.name == "style";
            page.elements.push_back(std::move(e));
        } else if (reader.isCharacters() && inStyle) {
            page.styleText += reader.text();
        } else if (reader.isEndElement()) {
            inStyle = false;
        }
    }
    // An error also makes atEnd() true, so the loop stops there and the reader still knows the
    // line it failed on.
    if (reader.hasError())
        page.error = reader.errorString() + " at line " + QString::number(reader.lineNumber());
    return page;
}

QString defaultPage(GardenPlantStyle plant)
{
    // The plant in its own pot colour, with the same breeze (1.6) and growth (0.7) that the page
    // falls back to for inputs that are not numbers.
    return GardenPlantHTML::document(plant, lightTint(plant), RenderMode::board, true, 1.6f, 0.7f);
}

bool isCactus(GardenPlantStyle plant)
{
    // Goes by the prefix of the raw name. A cactus whose raw name lacks it would be treated by the
    // tests as a leafy plant, without growth targets.
    return rawValue(plant).starts_with("cactus");
}

TEST(GardenPlantPage, everyPlantIsWellFormedSvgWithItsAnimatedParts)
{
    for (const GardenPlantStyle plant : allCases<GardenPlantStyle>()) {
        SCOPED_TRACE(std::string(rawValue(plant)));
        const ParsedPage page = parse(defaultPage(plant));
        ASSERT_TRUE(page.error.isEmpty()) << page.error.toStdString();

        std::vector<Element> svgs;
        for (const Element& e : page.elements)
            if (e.name == "svg")
                svgs.push_back(e);
        // The count must be asserted, not just expected, because the next lines index the first
        // entry.
        ASSERT_EQ(svgs.size(), 1u);
        EXPECT_EQ(svgs[0].namespaceUri, svgNamespace);
        EXPECT_EQ(svgs[0].attribute("viewBox"), "0 0 100 120");
        EXPECT_EQ(svgs[0].attribute("preserveAspectRatio"), "xMidYMid meet");

        // The plant's position modulo 4 picks both classes, so a plant at index 5 gets delay-1 and
        // smile-1. Leaves and mouth must agree on the number.
        const QString variant = QString::number(caseIndex(plant) % 4);
        const auto leaves = page.withClass("plant-leaves");
        ASSERT_EQ(leaves.size(), 1u);
        EXPECT_EQ(leaves[0].classes(), (QStringList{"plant-leaves", "delay-" + variant}));
        const auto mouths = page.withClass("mouth");
        ASSERT_EQ(mouths.size(), 1u);
        EXPECT_EQ(mouths[0].classes(), (QStringList{"mouth", "smile-" + variant}));
        EXPECT_EQ(mouths[0].name, "path");

        // Both sides mean "has no growth targets": cacti need at least one, and other plants must
        // have none.
        EXPECT_EQ(page.withClass("plant-growth-target").empty(), !isCactus(plant));
        EXPECT_EQ(page.withClass("growable").size(), 1u);
        EXPECT_EQ(page.withClass("pot").size(), 1u);
        // Every drawn element lives in the SVG namespace.
        bool inDrawing = false;
        for (const Element& e : page.elements) {
            // Once svg has been seen this stays true to the end of the page. Any HTML element
            // placed after the drawing would therefore fail the check, not only a stray one inside
            // it.
            inDrawing = inDrawing || e.name == "svg";
            if (inDrawing) {
                EXPECT_EQ(e.namespaceUri, svgNamespace) << e.name.toStdString();
            }
        }
    }
}

TEST(GardenPlantPage, valuesDerivedFromTheInputs)
{
    // Each case gives inputs and the exact declarations they must produce. The closing semicolon
    // and the three decimals are part of the match, so 4.000 cannot pass as the start of a longer
    // number.
    struct Case {
        const char* what;
        float breeze;
        float growth;
        std::vector<const char*> expected;
    };
    // Breeze is held to 0.25 to 5 and its speed to 0.3 to 3.6, each on its own: a breeze of 4 is
    // kept as it is while its speed is already at the cap. Growth is held to 0.7 to 1.12 and goes
    // to both axes alike.
    const Case cases[] = {
        {"strong breeze, speed capped", 4.0f, 1.0f, {"--breeze: 4.000;", "--breeze-speed: 3.600;"}},
        {"faint breeze, both floors", 0.1f, 1.0f, {"--breeze: 0.250;", "--breeze-speed: 0.300;"}},
        {"breeze beyond the range", 7.0f, 1.0f, {"--breeze: 5.000;", "--breeze-speed: 3.600;"}},
        {"growth limited", 1.0f, 1.2f, {"--growable-scale-x: 1.120;", "--growable-scale-y: 1.120;"}},
        {"growth floor", 1.0f, 0.1f, {"--growable-scale-x: 0.700;", "--growable-scale-y: 0.700;"}},
        {"constants",
         1.0f,
         1.0f,
         {"--fruit-growth-scale: 1.000;", "--growth-lean-deg: 0.000deg;", "--growth-drop-y: 0.000px;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString page =
            GardenPlantHTML::document(GardenPlantStyle::mochi, {1, 1, 1}, RenderMode::board, true, c.breeze, c.growth);
        for (const char* text : c.expected)
            EXPECT_TRUE(page.contains(QLatin1String(text))) << text;
    }
}

TEST(GardenPlantPage, inputsThatAreNotNumbersGiveTheDefaultPage)
{
    // The plant's own pot colour is used so that the pages differ from the white-pot page checked
    // further down.
    const RGBColor pot = lightTint(GardenPlantStyle::tofu);
    const QString defaults =
        GardenPlantHTML::document(GardenPlantStyle::tofu, pot, RenderMode::board, true, 1.6f, 0.7f);
    // Infinities count as missing input and are not clamped: a breeze of +inf gives 1.6, not the
    // upper limit of 5.
    for (const float bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(GardenPlantHTML::document(GardenPlantStyle::tofu, pot, RenderMode::board, true, bad, 0.7f), defaults);
        EXPECT_EQ(GardenPlantHTML::document(GardenPlantStyle::tofu, pot, RenderMode::board, true, 1.6f, bad), defaults);
        // The key must be equal too, here with both numbers bad at once, or the same page would be
        // stored under several keys.
        EXPECT_EQ(GardenPlantHTML::renderCacheKey(GardenPlantStyle::tofu, pot, RenderMode::board, true, bad, bad),
                  GardenPlantHTML::renderCacheKey(GardenPlantStyle::tofu, pot, RenderMode::board, true, 1.6f, 0.7f));
        // One bad channel discards the whole colour: {0.2, bad, 0.4} gives the white pot, not a
        // colour with that single channel replaced.
        const QString white =
            GardenPlantHTML::document(GardenPlantStyle::tofu, {1, 1, 1}, RenderMode::board, true, 1.6f, 0.7f);
        EXPECT_EQ(
            GardenPlantHTML::document(GardenPlantStyle::tofu, {0.2f, bad, 0.4f}, RenderMode::board, true, 1.6f, 0.7f),
            white);
    }
    // Looks for a number printed as nan or inf right after a colon. The pattern also matches ":
    // infinite", so a declaration whose value begins with that word would fail here.
    EXPECT_FALSE(defaults.contains(QRegularExpression(": -?(nan|inf)", QRegularExpression::CaseInsensitiveOption)));
}

TEST(GardenPlantPage, potColours)
{
    // The plant's own pot colour takes its paired dark tint for the rim.
    for (const GardenPlantStyle plant : allCases<GardenPlantStyle>()) {
        SCOPED_TRACE(std::string(rawValue(plant)));
        // The rim must be the paired tint exactly, not a darker shade worked out from the pot
        // colour.
        EXPECT_EQ(GardenPlantHTML::potRimColor(plant, lightTint(plant)), darkTint(plant));
        const QString page = defaultPage(plant);
        EXPECT_TRUE(
            page.contains(QString::fromStdString("--pot-base: " + GardenPlantHTML::hexString(lightTint(plant)) + ";")));
        EXPECT_TRUE(
            page.contains(QString::fromStdString("--pot-rim: " + GardenPlantHTML::hexString(darkTint(plant)) + ";")));
    }
    const QString white =
        GardenPlantHTML::document(GardenPlantStyle::corgi, {1, 1, 1}, RenderMode::board, true, 1.6f, 0.7f);
    EXPECT_TRUE(white.contains("--pot-base: #FFFFFF;"));
    // A pot that is not the plant's own gets a computed rim. For white that is 0.8 of each
    // channel: 0.8 times 255 is 204, or CC.
    EXPECT_TRUE(white.contains("--pot-rim: #CCCCCC;"));
    // Channels are clamped, then rounded: 0.5 gives 127.5 and so 128 (80), 2.0 becomes FF and -1.0
    // becomes 00.
    EXPECT_EQ(GardenPlantHTML::hexString({0.5f, 2.0f, -1.0f}), "#80FF00");
    // Within 0.0006 of the light tint still counts as the plant's own pot.
    const RGBColor light = lightTint(GardenPlantStyle::boba);
    EXPECT_EQ(GardenPlantHTML::potRimColor(GardenPlantStyle::boba, {light.red + 0.0005f, light.green, light.blue}),
              darkTint(GardenPlantStyle::boba));
    // An offset of 0.002 is outside the tolerance, so the rim is computed from the pot and differs
    // from the paired tint.
    EXPECT_NE(GardenPlantHTML::potRimColor(GardenPlantStyle::boba, {light.red + 0.002f, light.green, light.blue}),
              darkTint(GardenPlantStyle::boba));
}

TEST(GardenPlantPage, renderModeAndAnimationsChangeOnlyTheirRules)
{
    // All three pages share the pot, breeze and growth, so a difference between them can come only
    // from the mode or the animation flag.
    const RGBColor pot{0.3f, 0.4f, 0.5f};
    const QString board = GardenPlantHTML::document(GardenPlantStyle::olive, pot, RenderMode::board, true, 1.0f, 1.0f);
    const QString catalog =
        GardenPlantHTML::document(GardenPlantStyle::olive, pot, RenderMode::catalog, true, 1.0f, 1.0f);
    const QString paused =
        GardenPlantHTML::document(GardenPlantStyle::olive, pot, RenderMode::board, false, 1.0f, 1.0f);

    // These rules must match the page's text character for character. If the catalog rule were
    // spelled differently, the replacement below would change nothing and the comparison would
    // fail.
    const QString boardRule = "svg { width: 100%; height: 100%; display: block; overflow: visible; }";
    const QString catalogRule = "svg { width: 108%; height: 108%; display: block; overflow: visible; }";
    EXPECT_TRUE(board.contains(boardRule));
    // Swapping the one rule back must give the board page again, which proves that 108% instead of
    // 100% is the whole difference. The copy is needed because replace changes the string in
    // place.
    EXPECT_EQ(QString(catalog).replace(catalogRule, boardRule), board);

    // Two rules carry a play state, one for each of the two animations checked below.
    EXPECT_EQ(board.count("animation-play-state: running;"), 2);
    EXPECT_EQ(paused.count("animation-play-state: paused;"), 2);
    // Turning the play state back must restore the running page, so the flag touches nothing else.
    EXPECT_EQ(QString(paused).replace("animation-play-state: paused;", "animation-play-state: running;"), board);
    // A paused page still carries both animations, so a host can resume them.
    EXPECT_TRUE(paused.contains("animation: breeze"));
    EXPECT_TRUE(paused.contains("animation: smileDeepen"));
}

TEST(GardenPlantPage, variantFollowsThePlantsPosition)
{
    // The numbers are written out rather than computed from caseIndex. Inserting or moving a plant
    // in the enumeration shifts the variant of those after it, and this table shows that, whereas
    // a test that recomputes the index would move along with it.
    const std::pair<GardenPlantStyle, int> cases[] = {
        {GardenPlantStyle::corgi, 0},
        {GardenPlantStyle::boba, 0},
        {GardenPlantStyle::tully, 0},
        {GardenPlantStyle::cactusSaguaro, 0},
        {GardenPlantStyle::cactusAstrophytum, 0},
        {GardenPlantStyle::mochi, 1},
        {GardenPlantStyle::cactusSegmented, 1},
        {GardenPlantStyle::pebble, 2},
        {GardenPlantStyle::nori, 3},
        {GardenPlantStyle::minty, 3},
    };
    for (const auto& [plant, variant] : cases) {
        SCOPED_TRACE(std::string(rawValue(plant)));
        const QString page = defaultPage(plant);
        EXPECT_TRUE(page.contains(QString("class=\"plant-leaves delay-%1\"").arg(variant)));
        EXPECT_TRUE(page.contains(QString("class=\"mouth smile-%1\"").arg(variant)));
    }
}

// --- artwork -------------------------------------------------------------

TEST(PlantArtwork, fragmentsUseOnlyTheSimpleShapesOneALine)
{
    // The shape elements a fragment may hold. Groups, text and scripts are not among them.
    const std::set<QString> allowed{"line", "path", "circle", "ellipse", "rect"};
    for (const GardenPlantStyle plant : allCases<GardenPlantStyle>()) {
        SCOPED_TRACE(std::string(rawValue(plant)));
        // The leaves and the face are separate fragments and have to meet the same rules.
        for (const std::string& fragment :
             {GardenPlantHTML::leavesMarkup(plant), GardenPlantHTML::faceMarkup(plant, "smile-2")}) {
            ASSERT_FALSE(fragment.empty());
            // A fragment has several top-level elements and so is no XML document by itself. The
            // wrapper gives it a single root and puts the shapes in the SVG namespace.
            const QString wrapped =
                "<svg xmlns=\"http://www.w3.org/2000/svg\">" + QString::fromStdString(fragment) + "</svg>";
            const ParsedPage parsed = parse(wrapped);
            ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
            const auto lines = QString::fromStdString(fragment).split('\n', Qt::SkipEmptyParts);
            // The wrapper is taken off the count: a face of 7 shapes parses to 8 elements and must
            // fill 7 lines.
            ASSERT_EQ(std::size_t(lines.size()), parsed.elements.size() - 1); // one element a line
            // Starts at 1 because element 0 is the wrapping svg.
            for (std::size_t i = 1; i < parsed.elements.size(); ++i)
                EXPECT_TRUE(allowed.count(parsed.elements[i].name)) << parsed.elements[i].name.toStdString();
        }
    }
}

TEST(PlantArtwork, strokesAndFillsFollowTheConventions)
{
    for (const GardenPlantStyle plant : allCases<GardenPlantStyle>()) {
        SCOPED_TRACE(std::string(rawValue(plant)));
        const ParsedPage parsed = parse("<svg xmlns=\"http://www.w3.org/2000/svg\">"
                                        + QString::fromStdString(GardenPlantHTML::leavesMarkup(plant)) + "</svg>");
        for (std::size_t i = 1; i < parsed.elements.size(); ++i) {
            const Element& e = parsed.elements[i];
            // Every leaf shape must name its stroke and width itself, so nothing depends on a
            // style set around it.
            EXPECT_FALSE(e.attribute("stroke").isEmpty());
            EXPECT_FALSE(e.attribute("stroke-width").isEmpty());
            if (e.name == "line") {
                // The key is counted because attribute() would give the same empty string for a
                // fill that is absent and one that is empty.
                EXPECT_EQ(e.attributes.count("fill"), 0u); // lines carry no fill attribute
            }
        }
    }
}

TEST(PlantArtwork, theFaceOfEachPlant)
{
    // The expected numbers are strings because the attribute text itself is compared: "2.50" would
    // not pass for "2.5".
    struct Case {
        GardenPlantStyle plant;
        const char* leftPupil; // cx of the left pupil
        const char* pupilRadius;
        bool blush;
        const char* mouth;
    };
    // The cases vary eye position, pupil size, blush and mouth separately. The segmented cactus,
    // for instance, has small pupils together with blush, so neither may be derived from the
    // other.
    const Case cases[] = {
        {GardenPlantStyle::corgi, "38", "2.5", true, "M46,88 Q50,93 54,88"},
        {GardenPlantStyle::mochi, "40", "2.5", true, "M45,88 Q50,94 55,88"},
        {GardenPlantStyle::tofu, "42", "2.5", false, "M46,88 Q50,92 54,88"},
        {GardenPlantStyle::cactusBarrel, "42", "2", false, "M47,88 Q50,92 53,88"},
        {GardenPlantStyle::cactusSegmented, "38", "2", true, "M45,88 Q50,94 55,88"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.plant)));
        const ParsedPage face =
            parse("<svg xmlns=\"http://www.w3.org/2000/svg\">"
                  + QString::fromStdString(GardenPlantHTML::faceMarkup(c.plant, "smile-1")) + "</svg>");
        ASSERT_TRUE(face.error.isEmpty());
        // Drops the wrapping svg so that the indices below count the drawn shapes alone.
        const std::vector<Element> shapes(face.elements.begin() + 1, face.elements.end());
        // Eyes and mouth make five shapes, and blush adds two. This is asserted because the checks
        // below index into the list.
        ASSERT_EQ(shapes.size(), c.blush ? 7u : 5u);
        EXPECT_EQ(shapes[0].attribute("cx"), c.leftPupil);
        EXPECT_EQ(shapes[0].attribute("r"), c.pupilRadius);
        EXPECT_EQ(shapes[0].attribute("fill"), "#111");
        EXPECT_EQ(shapes[1].attribute("fill"), "#fff");
        // The bound leaves out the last shape, the mouth, which is checked separately.
        for (std::size_t i = 0; i + 1 < shapes.size(); ++i)
            EXPECT_EQ(shapes[i].attributes.count("stroke"), 0u); // eyes and blush are not stroked
        const Element& mouth = shapes.back();
        EXPECT_EQ(mouth.attribute("d"), c.mouth);
        EXPECT_EQ(mouth.classes(), (QStringList{"mouth", "smile-1"}));
        // The mouth is an open curve. Without fill="none" SVG would fill the area under it with
        // black.
        EXPECT_EQ(mouth.attribute("fill"), "none");
    }
    // Small eyes put their highlights 0.8 to the left, at 84.2.
    const ParsedPage small = parse(
        "<svg xmlns=\"http://www.w3.org/2000/svg\">"
        + QString::fromStdString(GardenPlantHTML::faceMarkup(GardenPlantStyle::cactusSaguaro, "smile-0")) + "</svg>");
    // Element 0 is the wrapper, 1 the left pupil and 2 its highlight. A pupil at 38 moved 0.8 to
    // the left gives 37.2.
    EXPECT_EQ(small.elements[2].attribute("cx"), "37.2");
    EXPECT_EQ(small.elements[2].attribute("cy"), "84.2");
    EXPECT_EQ(small.elements[2].attribute("r"), "0.7");
}

TEST(PlantArtwork, corgiPetalsLieUnderTheFlowerCentre)
{
    // SVG paints later shapes over earlier ones, so list order decides what is on top. Shape 0
    // comes first, the petals are 1 to 8, and the circle at index 9 covers their inner ends.
    const auto shapes = plantShapes(GardenPlantStyle::corgi);
    ASSERT_EQ(shapes.size(), 10u);
    for (std::size_t i = 1; i <= 8; ++i)
        EXPECT_EQ(shapes[i].kind, PlantShape::Kind::path);
    EXPECT_EQ(shapes.back().kind, PlantShape::Kind::circle);
    EXPECT_EQ(plantShapeElement(shapes.back()),
              R"x(<circle cx="50" cy="34" r="10" fill="#df6448" stroke="#111" stroke-width="3"/>)x");
    // The second petal, turned by 45 degrees about the flower centre at 50,34. The element text is
    // compared whole, so the order of the attributes counts as well.
    EXPECT_EQ(
        plantShapeElement(shapes[2]),
        R"x(<path d="M50,34 Q30,14 50,4 Q70,14 50,34" transform="rotate(45 50 34)" fill="#a4ceb8" stroke="#111" stroke-width="3"/>)x");
}

TEST(PlantArtwork, shapesWithTheirOwnAttributes)
{
    const auto pear = plantShapes(GardenPlantStyle::cactusPricklyPear);
    // This path has no fill attribute. The default fill would be black, but its pieces are
    // separate straight strokes that enclose no area, so nothing is filled.
    EXPECT_EQ(
        plantShapeElement(pear[3]),
        R"x(<path d="M 30,30 L 25,28 M 38,25 L 36,20 M 65,35 L 70,30 M 70,45 L 75,46" stroke="#111" stroke-width="1.5" stroke-linecap="round"/>)x");
    // The class comes first in the element, and radius and stroke width are the shape's own
    // instead of the width of 3 used by the larger shapes here.
    EXPECT_EQ(
        plantShapeElement(pear[4]),
        R"x(<circle class="plant-growth-target" cx="35" cy="17" r="3.3" fill="#eb7c96" stroke="#111" stroke-width="1.6"/>)x");
    const auto pillars = plantShapes(GardenPlantStyle::cactusPillars);
    EXPECT_EQ(plantShapeElement(pillars[3]),
              R"x(<line x1="50" y1="15" x2="50" y2="65" stroke="#54785d" stroke-width="2"/>)x");
    // The corner radius of 10 is half the width of 20, which rounds the ends of the column fully.
    EXPECT_EQ(
        plantShapeElement(plantShapes(GardenPlantStyle::cactusSaguaro)[2]),
        R"x(<rect x="40" y="10" width="20" height="60" rx="10" fill="#75a86a" stroke="#111" stroke-width="3"/>)x");
    // An open arc needs an explicit fill="none", since SVG would otherwise paint the area between
    // the arc and its chord.
    EXPECT_EQ(plantShapeElement(plantShapes(GardenPlantStyle::pocky)[1]),
              R"x(<path d="M25,30 Q50,5 75,30" fill="none" stroke="#111" stroke-width="3"/>)x");
}

TEST(PlantArtwork, theSmileClassIsAttributeTextNeverMarkup)
{
    // The text holds a quote, angle brackets and a whole element. Written out raw, the quote would
    // end the class attribute and the rest would become markup.
    const std::string face =
        GardenPlantHTML::faceMarkup(GardenPlantStyle::corgi, R"x(x" onload="alert(1)"><script>1</script>)x");
    const ParsedPage parsed =
        parse("<svg xmlns=\"http://www.w3.org/2000/svg\">" + QString::fromStdString(face) + "</svg>");
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    for (const Element& e : parsed.elements) {
        EXPECT_NE(e.name, "script");
        EXPECT_EQ(e.attributes.count("onload"), 0u);
    }
    // The parser turns the escapes back into characters, so the attribute must read exactly as the
    // text passed in, with the mouth class in front. Escaping may not drop or alter anything.
    EXPECT_EQ(parsed.elements.back().attribute("class"), R"x(mouth x" onload="alert(1)"><script>1</script>)x");
}

// --- cache -----------------------------------------------------------------

TEST(GardenPlantPageCache, inputsEqualAfterQuantisingShareOnePage)
{
    const RGBColor pot{0.25f, 0.5f, 0.75f};
    // Breeze 7 and growth 1.2 are over their limits and are held to 5 and 1.12, so this page and
    // the second one must share a key.
    const QString first = GardenPlantHTML::document(GardenPlantStyle::pippin, pot, RenderMode::board, true, 7.0f, 1.2f);
    // Compared relative to this point because the cache belongs to the process and may already
    // hold pages from other tests.
    const std::size_t count = GardenPlantHTML::cachedPageCount();
    const QString second =
        GardenPlantHTML::document(GardenPlantStyle::pippin, pot, RenderMode::board, true, 5.0f, 1.12f);
    // Here 5.0002 and 1.1204 come down to the limits 5 and 1.12, while a red of 0.2501 must fall
    // on the same step as 0.25.
    const QString third = GardenPlantHTML::document(GardenPlantStyle::pippin, {0.2501f, 0.5f, 0.75f}, RenderMode::board,
                                                    true, 5.0002f, 1.1204f);
    EXPECT_EQ(second, first);
    EXPECT_EQ(third, first);
    // Copies of a QString share one buffer until one is changed, so equal pointers show that the
    // page came from the cache and was not built again with the same text.
    EXPECT_EQ(second.constData(), first.constData()); // the stored text itself
    EXPECT_EQ(GardenPlantHTML::cachedPageCount(), count);

    // A step of 1/1000 in the breeze is a new page.
    const QString other =
        GardenPlantHTML::document(GardenPlantStyle::pippin, pot, RenderMode::board, true, 4.999f, 1.12f);
    EXPECT_NE(other, first);
}

TEST(GardenPlantPageCache, aFullCacheIsEmptiedBeforeTheNextNewPage)
{
    const RGBColor pot{0.1f, 0.2f, 0.3f};
    // Takes the breeze in thousandths, the cache's own step, so each whole number from 250 to 5000
    // is a different page. 250 is the lowest breeze that is not clamped.
    auto page = [&](int milli) {
        return GardenPlantHTML::document(GardenPlantStyle::sprig, pot, RenderMode::catalog, false,
                                         float(milli) / 1000.0f, 1.0f);
    };
    // Keeping this copy holds its buffer alive after the cache is emptied. A rebuilt page
    // therefore cannot land at the same address, which the pointer comparison at the end depends
    // on.
    const QString firstPage = page(250);
    int milli = 251;
    // Fills up from whatever earlier tests left behind. At most 511 further pages are needed, so
    // the breeze stays far below its upper limit and each call is a new page.
    while (GardenPlantHTML::cachedPageCount() < GardenPlantHTML::pageCacheCapacity)
        page(milli++);
    EXPECT_EQ(GardenPlantHTML::cachedPageCount(), 512u);
    // A hit in a full cache must not empty it; only a page that has to be added does.
    EXPECT_EQ(page(250).constData(), firstPage.constData()); // still cached
    page(milli++);
    // All 512 pages are dropped first and then the new one is stored, which leaves one.
    EXPECT_EQ(GardenPlantHTML::cachedPageCount(), 1u);
    const QString rebuilt = page(250);
    EXPECT_EQ(rebuilt, firstPage);
    // Same text in a different buffer: the old entry is gone and the page was built again.
    EXPECT_NE(rebuilt.constData(), firstPage.constData());
    EXPECT_EQ(GardenPlantHTML::cachedPageCount(), 2u);
}

TEST(GardenPlantPageCache, callersOnManyThreadsGetTheSamePages)
{
    // Reference texts, built one at a time.
    struct Input {
        GardenPlantStyle plant;
        float breeze;
    };
    // Each plant gets 40 breezes from 0.50 to 0.89. Thirteen plants would already make 520 inputs,
    // more than the 512 the cache holds, and these tests name more plants than that. So the cache
    // is emptied while the threads are reading, not just filled once.
    std::vector<Input> inputs;
    std::vector<QString> expected;
    for (const GardenPlantStyle plant : allCases<GardenPlantStyle>())
        for (int step = 0; step < 40; ++step)
            inputs.push_back({plant, 0.5f + float(step) * 0.01f});
    for (const Input& in : inputs)
        expected.push_back(
            GardenPlantHTML::document(in.plant, {0.9f, 0.8f, 0.7f}, RenderMode::board, true, in.breeze, 0.9f));

    std::vector<std::thread> threads;
    // One counter for each thread, sized before the first thread starts. Each thread writes only
    // its own slot, so no lock is needed, and the expectations run on the main thread.
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (std::size_t i = 0; i < inputs.size(); ++i) {
                    // Spreads the threads over the inputs: thread 0 asks for 0, 7, 14 and thread 1
                    // for 13, 20, 27. They mix hits, new pages and resets instead of walking the
                    // list in step.
                    const std::size_t at = (i * 7 + std::size_t(t) * 13) % inputs.size();
                    const QString page = GardenPlantHTML::document(inputs[at].plant, {0.9f, 0.8f, 0.7f},
                                                                   RenderMode::board, true, inputs[at].breeze, 0.9f);
                    if (page != expected[at])
                        ++mismatches[std::size_t(t)];
                    // Checked while the other threads are adding pages, so the limit has to hold
                    // at each moment and not just once all the work is done.
                    if (GardenPlantHTML::cachedPageCount() > GardenPlantHTML::pageCacheCapacity)
                        ++mismatches[std::size_t(t)];
                }
        });
    }
    // Joining first makes the counters final and visible to this thread before they are read.
    for (std::thread& t : threads)
        t.join();
    for (int m : mismatches)
        EXPECT_EQ(m, 0);
}

} // namespace
} // namespace halcyonite
