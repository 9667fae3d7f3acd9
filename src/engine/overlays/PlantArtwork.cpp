/*
 * Holds the plants' drawings as constant tables and writes them out as SVG elements. Small
 * builders fill the shape rows, one array per plant, and two lookup tables in the same plant order
 * give each plant its shapes and its face. plantLeavesMarkup and plantFaceMarkup look up a row and
 * pass its values through the attribute helpers, which round numbers, escape text and omit empty
 * values. Elements are written in table order, and SVG paints later ones over earlier ones, so the
 * order of rows is part of each drawing.
 */
#include "engine/overlays/PlantArtwork.h"

#include <fmt/format.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace halcyonite {

namespace {

using Kind = PlantShape::Kind;

// The slots of geometry have no names; appendGeometry reads them back by kind, so the order here
// and there must agree.
constexpr PlantShape line(double x1, double y1, double x2, double y2)
{
    PlantShape s;
    s.kind = Kind::line;
    s.geometry = {x1, y1, x2, y2, 0.0};
    return s;
}

// Path data goes out as written, without the rounding that coordinates get. With no fill given,
// the field is empty and no fill attribute is written.
constexpr PlantShape path(std::string_view d, std::string_view fill = {})
{
    PlantShape s;
    s.kind = Kind::path;
    s.pathData = d;
    s.fill = fill;
    return s;
}

// The radius sits in the third slot, where an ellipse keeps its horizontal radius.
constexpr PlantShape circle(double cx, double cy, double r, std::string_view fill)
{
    PlantShape s;
    s.kind = Kind::circle;
    s.geometry = {cx, cy, r, 0.0, 0.0};
    s.fill = fill;
    return s;
}

constexpr PlantShape ellipse(double cx, double cy, double rx, double ry, std::string_view fill)
{
    PlantShape s;
    s.kind = Kind::ellipse;
    s.geometry = {cx, cy, rx, ry, 0.0};
    s.fill = fill;
    return s;
}

// The only shape here that uses all five slots; the last one is the corner radius.
constexpr PlantShape rect(double x, double y, double width, double height, double rx, std::string_view fill)
{
    PlantShape s;
    s.kind = Kind::rect;
    s.geometry = {x, y, width, height, rx};
    s.fill = fill;
    return s;
}

// One petal pointing straight up, from its base at the flower's centre (50, 34) to a tip at (50,
// 4).
constexpr std::string_view corgiPetal = "M50,34 Q30,14 50,4 Q70,14 50,34";

// Eight copies of the petal, 45 degrees apart, turn around its base; at 180 degrees the tip lands
// on (50, 64). The stem comes first so the petals cover its top, and the disc comes last to hide
// where they meet.
constexpr PlantShape corgi[] = {
    line(50, 70, 50, 34),
    path(corgiPetal, "#a4ceb8").withTransform("rotate(0 50 34)"),
    path(corgiPetal, "#a4ceb8").withTransform("rotate(45 50 34)"),
    path(corgiPetal, "#a4ceb8").withTransform("rotate(90 50 34)"),
    path(corgiPetal, "#a4ceb8").withTransform("rotate(135 50 34)"),
    path(corgiPetal, "#a4ceb8").withTransform("rotate(180 50 34)"),
    path(corgiPetal, "#a4ceb8").withTransform("rotate(225 50 34)"),
    path(corgiPetal, "#a4ceb8").withTransform("rotate(270 50 34)"),
    path(corgiPetal, "#a4ceb8").withTransform("rotate(315 50 34)"),
    circle(50, 34, 10, "#df6448"),
};

// The side leaves mirror each other around x = 50 (20 and 80), and the stem is painted over all
// three leaves.
constexpr PlantShape mochi[] = {
    path("M50,70 Q20,50 20,25 Q35,40 50,70", "#8cb376"),
    path("M50,70 Q80,50 80,25 Q65,40 50,70", "#8cb376"),
    path("M50,70 Q40,30 50,10 Q60,30 50,70", "#8cb376"),
    line(50, 70, 50, 40),
};

// Two pairs of leaves and a tip grow from the stem. The short veins come last so the leaves do not
// cover them, and they mirror as well: x 33 to 38 against 67 to 62.
constexpr PlantShape pebble[] = {
    line(50, 70, 50, 25),
    path("M50,60 Q35,55 30,40 Q45,50 50,60", "#a4ceb8"),
    path("M50,60 Q65,55 70,40 Q55,50 50,60", "#a4ceb8"),
    path("M50,45 Q30,40 25,25 Q40,35 50,45", "#a4ceb8"),
    path("M50,45 Q70,40 75,25 Q60,35 50,45", "#a4ceb8"),
    path("M50,25 Q45,15 50,10 Q55,15 50,25", "#a4ceb8"),
    line(33, 41, 38, 48).withWidth(2),
    line(67, 41, 62, 48).withWidth(2),
};

// A single closed leaf with a midrib along its full height, from 70 to 5, and three pairs of
// thinner side veins branching from it at y 55, 40 and 25.
constexpr PlantShape nori[] = {
    path("M50,70 C10,50 20,5 50,5 C80,5 90,50 50,70 Z", "#a2ccb2"),
    line(50, 70, 50, 5),
    line(50, 55, 30, 45).withWidth(2),
    line(50, 55, 70, 45).withWidth(2),
    line(50, 40, 25, 30).withWidth(2),
    line(50, 40, 75, 30).withWidth(2),
    line(50, 25, 30, 15).withWidth(2),
    line(50, 25, 70, 15).withWidth(2),
};

// All five leaves start at (50, 70) and overlap; the second pair's lighter tint keeps it apart
// from the leaves below and above it.
constexpr PlantShape boba[] = {
    path("M50,70 L20,50 L40,45 Z", "#b9d7a6"),        path("M50,70 L80,50 L60,45 Z", "#b9d7a6"),
    path("M50,70 L25,40 L45,35 Z", "#cbe3bc"),        path("M50,70 L75,40 L55,35 Z", "#cbe3bc"),
    path("M50,70 L35,25 L50,15 L65,25 Z", "#b9d7a6"), line(50, 70, 50, 15),
};

// The two outer leaves are open paths: the fill closes them with a straight edge along x = 50, but
// no outline is drawn there. The last two curves carry no fill, which would otherwise colour the
// area between each curve and its chord.
constexpr PlantShape pippin[] = {
    path("M50,70 C10,60 15,20 50,30", "#aed68d"),
    path("M50,70 C90,60 85,20 50,30", "#aed68d"),
    path("M50,70 C30,30 50,10 50,10 C50,10 70,30 50,70 Z", "#c2e6a4"),
    line(50, 70, 50, 10),
    path("M50,55 Q35,45 28,38").withoutFill().withWidth(2),
    path("M50,55 Q65,45 72,38").withoutFill().withWidth(2),
};

// Leaf pairs leave the stem at y 60, 45 and 30, and a single leaf closes the top at y 20.
constexpr PlantShape tofu[] = {
    line(50, 70, 50, 20),
    path("M50,60 L25,60 L45,55 Z", "#678f56"),
    path("M50,60 L75,60 L55,55 Z", "#678f56"),
    path("M50,45 L30,40 L45,45 Z", "#678f56"),
    path("M50,45 L70,40 L55,45 Z", "#678f56"),
    path("M50,30 L35,20 L48,25 Z", "#678f56"),
    path("M50,30 L65,20 L52,25 Z", "#678f56"),
    path("M50,20 L45,5 L55,5 Z", "#678f56"),
};

// Mirrored pairs run from the outside in (x 15 and 85, then 25 and 75), so the middle leaf lies on
// top of both.
constexpr PlantShape sprig[] = {
    path("M50,70 Q20,55 15,40 Q40,50 50,70", "#81a76e"), path("M50,70 Q80,55 85,40 Q60,50 50,70", "#81a76e"),
    path("M50,70 Q25,40 25,20 Q45,35 50,70", "#81a76e"), path("M50,70 Q75,40 75,20 Q55,35 50,70", "#81a76e"),
    path("M50,70 Q40,20 50,5 Q60,20 50,70", "#81a76e"),  line(50, 70, 50, 40),
};

// Built from the outside in as well, with a lighter middle leaf that stands out from the pairs
// behind it.
constexpr PlantShape tully[] = {
    path("M50,70 Q15,45 10,25 Q30,55 50,70", "#86b46b"), path("M50,70 Q85,45 90,25 Q70,55 50,70", "#86b46b"),
    path("M50,70 Q25,35 30,10 Q45,50 50,70", "#86b46b"), path("M50,70 Q75,35 70,10 Q55,50 50,70", "#86b46b"),
    path("M50,70 Q40,25 50,5 Q60,25 50,70", "#9cd27e"),  line(50, 70, 50, 35),
};

// The body spans x 15 to 85 and y 20 to 70. In the paths with two moves in a row, the first draws
// nothing and the curve starts at the second point.
constexpr PlantShape pocky[] = {
    ellipse(50, 45, 35, 25, "#a4d19d"),
    path("M25,30 Q50,5 75,30").withoutFill(),
    path("M50,45 M50,20 Q35,45 50,70").withoutFill().withWidth(2),
    path("M50,45 M50,20 Q65,45 50,70").withoutFill().withWidth(2),
    path("M50,45 M35,25 Q20,45 35,65").withoutFill().withWidth(2),
    path("M50,45 M65,25 Q80,45 65,65").withoutFill().withWidth(2),
    line(50, 20, 50, 70).withWidth(2),
};

// The top leaf reaches y = 0, the upper edge of the page's view box, so there is no room above it
// for anything more.
constexpr PlantShape olive[] = {
    line(50, 70, 50, 15),
    path("M50,60 L25,45 L45,55 Z", "#84af6b"),
    path("M50,60 L75,45 L55,55 Z", "#84af6b"),
    path("M50,45 L30,25 L45,45 Z", "#84af6b"),
    path("M50,45 L70,25 L55,45 Z", "#84af6b"),
    path("M50,30 L35,10 L48,25 Z", "#84af6b"),
    path("M50,30 L65,10 L52,25 Z", "#84af6b"),
    path("M50,15 L45,0 L55,0 Z", "#84af6b"),
};

// The large leaf is painted over the stem and hides it above y = 65. The two inner curves bend
// towards the circle's centre at (50, 40) from above and below.
constexpr PlantShape minty[] = {
    line(50, 70, 50, 40),
    path("M 50 15 C 60 15, 65 20, 75 25 C 85 30, 85 40, 85 45 C 85 55, 80 60, 70 65 C 60 70, 55 65, 50 65 "
         "C 45 65, 40 70, 30 65 C 20 60, 15 55, 15 45 C 15 40, 15 30, 25 25 C 35 20, 40 15, 50 15 Z",
         "#b9e0c8"),
    circle(50, 40, 15, "#cbf0d8"),
    path("M40,30 Q50,40 60,30").withoutFill().withWidth(2),
    path("M40,50 Q50,40 60,50").withoutFill().withWidth(2),
};

// The arms are left open where they meet the trunk at x 40 and 60, so no outline crosses the
// joint, and the trunk is painted after them. Its corner radius of 10 is half its width, which
// rounds the ends fully. Only the flower is a growth target.
constexpr PlantShape cactusSaguaro[] = {
    path("M40,50 L25,50 Q20,50 20,45 L20,30 Q20,25 25,25 Q30,25 30,30 L30,40 L40,40", "#75a86a"),
    path("M60,40 L75,40 Q80,40 80,35 L80,20 Q80,15 75,15 Q70,15 70,20 L70,30 L60,30", "#75a86a"),
    rect(40, 10, 20, 60, 10, "#75a86a"),
    line(38, 20, 35, 18).withWidth(2),
    line(62, 30, 65, 28).withWidth(2),
    line(18, 35, 15, 33).withWidth(2),
    circle(50, 8, 4, "#eb7c96").withWidth(2).asGrowthTarget(),
};

// Both parts of the flower are growth targets. The page scales each around the centre of its own
// box, not around a common point.
constexpr PlantShape cactusBarrel[] = {
    ellipse(50, 50, 25, 20, "#89c997"),
    path("M 35,35 Q 25,50 35,65").withoutFill().withWidth(2),
    path("M 45,31 Q 40,50 45,69").withoutFill().withWidth(2),
    path("M 55,31 Q 60,50 55,69").withoutFill().withWidth(2),
    path("M 65,35 Q 75,50 65,65").withoutFill().withWidth(2),
    path("M 50,30 L 45,20 L 55,20 Z", "#eb7c96").withWidth(2).asGrowthTarget(),
    circle(50, 20, 3, "#ffdd66").withWidth(1.5).asGrowthTarget(),
};

// Each tilted pad turns around its own centre, so the rotation leaves it in place. The spines are
// four separate two-point strokes in one path and enclose no area that a fill could show.
constexpr PlantShape cactusPricklyPear[] = {
    ellipse(50, 55, 15, 20, "#9ec775"),
    ellipse(35, 35, 12, 15, "#9ec775").withTransform("rotate(-30 35 35)"),
    ellipse(65, 40, 10, 12, "#9ec775").withTransform("rotate(20 65 40)"),
    path("M 30,30 L 25,28 M 38,25 L 36,20 M 65,35 L 70,30 M 70,45 L 75,46").withWidth(1.5).withLineCap("round"),
    circle(35, 17, 3.3, "#eb7c96").withWidth(1.6).asGrowthTarget(),
    circle(65, 23, 2.9, "#ffdd66").withWidth(1.5).asGrowthTarget(),
};

// The outer pillars end exactly where the middle one begins, at x 42 and 58. Each ridge and flower
// sits on its pillar's centre line: 36, 64 and 50.
constexpr PlantShape cactusPillars[] = {
    rect(30, 30, 12, 40, 6, "#6e9c7a"),
    rect(58, 20, 12, 50, 6, "#6e9c7a"),
    rect(42, 10, 16, 60, 8, "#6e9c7a"),
    line(50, 15, 50, 65).withStroke("#54785d").withWidth(2),
    line(36, 35, 36, 65).withStroke("#54785d").withWidth(2),
    line(64, 25, 64, 65).withStroke("#54785d").withWidth(2),
    circle(36, 28, 2.8, "#eb7c96").withWidth(1.5).asGrowthTarget(),
    circle(64, 17, 2.8, "#ffdd66").withWidth(1.5).asGrowthTarget(),
    circle(50, 8, 3.1, "#eb7c96").withWidth(1.6).asGrowthTarget(),
};

// The side ribs curve with the body's edges, and the flower is painted last, over the top end of
// the middle rib at (50, 28).
constexpr PlantShape cactusAstrophytum[] = {
    path("M 25,65 Q 50,75 75,65 L 65,35 Q 50,25 35,35 Z", "#a4d1b0"),
    path("M 50,28 L 50,71").withoutFill().withWidth(2),
    path("M 38,33 Q 45,50 35,63").withoutFill().withWidth(2),
    path("M 62,33 Q 55,50 65,63").withoutFill().withWidth(2),
    circle(50, 28, 4, "#ffdd66").withWidth(2).asGrowthTarget(),
};

// Five overlapping discs build the plant without a stem; the two flowers follow them so that they
// lie on top.
constexpr PlantShape cactusSegmented[] = {
    circle(50, 60, 10, "#b0d182"),
    circle(45, 45, 9, "#b0d182"),
    circle(55, 48, 8, "#b0d182"),
    circle(38, 33, 8, "#b0d182"),
    circle(63, 36, 7, "#b0d182"),
    circle(32, 22, 6, "#eb7c96").withWidth(2).asGrowthTarget(),
    circle(70, 27, 5, "#eb7c96").withWidth(2).asGrowthTarget(),
};

// Rows in GardenPlantStyle declaration order.
constexpr std::array<std::span<const PlantShape>, 18> shapeTable{{
    corgi,
    mochi,
    pebble,
    nori,
    boba,
    pippin,
    tofu,
    sprig,
    tully,
    pocky,
    olive,
    minty,
    cactusSaguaro,
    cactusBarrel,
    cactusPricklyPear,
    cactusPillars,
    cactusAstrophytum,
    cactusSegmented,
}};
// Stops the build when a plant is added to the enum without resizing the table. It cannot notice
// swapped rows, so a new row's position has to be checked by hand.
static_assert(shapeTable.size() == caseCount<GardenPlantStyle>());

using Eyes = PlantFace::Eyes;
using Mouth = PlantFace::Mouth;

// Columns as the faces are drawn: eyes left / right, eye style, blush left /
// right (none: 0 / 0), mouth curve.
constexpr PlantFace face(double leftEye, double rightEye, Eyes eyes, double leftBlush, double rightBlush, Mouth mouth)
{
    // Whether there is a blush is decided by the left value alone, so a row without one passes 0
    // for both sides.
    return {leftEye, rightEye, eyes, leftBlush != 0.0, leftBlush, rightBlush, mouth};
}

// Rows must follow the same plant order as shapeTable, since both are read with the same index.
// Eyes, and blush where there is one, mirror around x = 50, the middle of the pot: 38 and 62, 33
// and 67.
constexpr std::array<PlantFace, 18> faceTable{{
    face(38, 62, Eyes::large, 33, 67, Mouth::b), // corgi
    face(40, 60, Eyes::large, 34, 66, Mouth::a), // mochi
    face(42, 58, Eyes::large, 0, 0, Mouth::c),   // pebble
    face(38, 62, Eyes::large, 33, 67, Mouth::a), // nori
    face(40, 60, Eyes::large, 0, 0, Mouth::b),   // boba
    face(38, 62, Eyes::large, 33, 67, Mouth::a), // pippin
    face(42, 58, Eyes::large, 0, 0, Mouth::d),   // tofu
    face(38, 62, Eyes::large, 33, 67, Mouth::a), // sprig
    face(38, 62, Eyes::large, 33, 67, Mouth::a), // tully
    face(42, 58, Eyes::large, 0, 0, Mouth::c),   // pocky
    face(38, 62, Eyes::large, 33, 67, Mouth::b), // olive
    face(38, 62, Eyes::large, 33, 67, Mouth::a), // minty
    face(38, 62, Eyes::small, 33, 67, Mouth::a), // cactusSaguaro
    face(42, 58, Eyes::small, 0, 0, Mouth::c),   // cactusBarrel
    face(38, 62, Eyes::small, 33, 67, Mouth::b), // cactusPricklyPear
    face(40, 60, Eyes::small, 0, 0, Mouth::a),   // cactusPillars
    face(42, 58, Eyes::small, 0, 0, Mouth::c),   // cactusAstrophytum
    face(38, 62, Eyes::small, 33, 67, Mouth::a), // cactusSegmented
}};
static_assert(faceTable.size() == caseCount<GardenPlantStyle>());

// Each curve starts and ends at y = 88 and dips halfway to its control point: a reaches y 91, c
// only 90. The corners lie evenly around x = 50.
constexpr std::string_view mouthCurve(Mouth mouth)
{
    switch (mouth) {
    case Mouth::a: return "M45,88 Q50,94 55,88";
    case Mouth::b: return "M46,88 Q50,93 54,88";
    case Mouth::c: return "M47,88 Q50,92 53,88";
    case Mouth::d: return "M46,88 Q50,92 54,88";
    }
    // Reached only for a value outside the enum, which then gets the same curve as a.
    return "M45,88 Q50,94 55,88";
}

// Coordinates are written as the shortest text of the value rounded to a
// thousandth, so 38 - 0.8 reads "37.2" and whole numbers carry no fraction.
std::string number(double value)
{
    return fmt::format("{}", std::round(value * 1000.0) / 1000.0);
}

// Attribute text in double quotes: the characters markup gives meaning to
// are written as references.
std::string escapeAttribute(std::string_view text)
{
    // Each source character is looked at once, so the ampersand of an inserted reference is not
    // escaped again. Bytes of multi-byte UTF-8 characters never equal these five and pass
    // unchanged.
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// An empty value means the attribute is left out, so an unset transform or line cap adds nothing
// to the element. Only the value is escaped; the name must already be valid markup.
void appendAttribute(std::string& out, std::string_view name, std::string_view value)
{
    if (value.empty())
        return;
    out += ' ';
    out += name;
    out += "=\"";
    out += escapeAttribute(value);
    out += '"';
}

void appendNumbers(std::string& out, std::initializer_list<std::pair<std::string_view, double>> attributes)
{
    // A zero is still written, because number turns it into text that is not empty.
    for (const auto& [name, value] : attributes)
        appendAttribute(out, name, number(value));
}

std::string_view elementName(Kind kind)
{
    switch (kind) {
    case Kind::line: return "line";
    case Kind::path: return "path";
    case Kind::circle: return "circle";
    case Kind::ellipse: return "ellipse";
    case Kind::rect: return "rect";
    }
    // For a value outside the enum only; appendGeometry would then add no coordinates.
    return "path";
}

// Must read the slots in the order the shape builders filled them: for a rect that is x, y, width,
// height and corner radius.
void appendGeometry(std::string& out, const PlantShape& shape)
{
    const auto& g = shape.geometry;
    switch (shape.kind) {
    case Kind::line: appendNumbers(out, {{"x1", g[0]}, {"y1", g[1]}, {"x2", g[2]}, {"y2", g[3]}}); break;
    case Kind::path: appendAttribute(out, "d", shape.pathData); break;
    case Kind::circle: appendNumbers(out, {{"cx", g[0]}, {"cy", g[1]}, {"r", g[2]}}); break;
    case Kind::ellipse: appendNumbers(out, {{"cx", g[0]}, {"cy", g[1]}, {"rx", g[2]}, {"ry", g[3]}}); break;
    case Kind::rect:
        appendNumbers(out, {{"x", g[0]}, {"y", g[1]}, {"width", g[2]}, {"height", g[3]}, {"rx", g[4]}});
        break;
    }
}

// Used for the eyes and the blush. It writes no stroke, and SVG draws none by default, so these
// circles have no outline, unlike the plant's shapes.
std::string circleElement(double cx, double cy, double r, std::string_view fill, std::string_view opacity = {})
{
    std::string out = "<circle";
    appendNumbers(out, {{"cx", cx}, {"cy", cy}, {"r", r}});
    appendAttribute(out, "fill", fill);
    appendAttribute(out, "opacity", opacity);
    out += "/>\n";
    return out;
}

} // namespace

std::span<const PlantShape> plantShapes(GardenPlantStyle plant)
{
    // The span points into constant tables that live as long as the program, so callers may keep
    // it. An index beyond the table makes at throw instead of reading past the end.
    return shapeTable.at(caseIndex(plant));
}

PlantFace plantFace(GardenPlantStyle plant)
{
    return faceTable.at(caseIndex(plant));
}

std::string plantShapeElement(const PlantShape& shape)
{
    std::string out = "<";
    out += elementName(shape.kind);
    // The page's CSS finds flowers by this class and sets a transform on them, which overrides a
    // transform attribute on the same element. No table row combines the two; a rotated growth
    // target would lose its rotation.
    if (shape.growthTarget)
        appendAttribute(out, "class", "plant-growth-target");
    appendGeometry(out, shape);
    appendAttribute(out, "transform", shape.transform);
    appendAttribute(out, "fill", shape.fill);
    appendAttribute(out, "stroke", shape.stroke);
    // Written for every shape, since a formatted number is never empty.
    appendAttribute(out, "stroke-width", number(shape.strokeWidth));
    appendAttribute(out, "stroke-linecap", shape.lineCap);
    out += "/>";
    return out;
}

// Keeps the table's order, which decides what covers what. One element per line lets the page
// builder indent the fragment line by line.
std::string plantLeavesMarkup(GardenPlantStyle plant)
{
    std::string out;
    for (const PlantShape& shape : plantShapes(plant)) {
        out += plantShapeElement(shape);
        out += '\n';
    }
    return out;
}

// Only the horizontal positions, the blush and the mouth come from the face row; heights are fixed
// so that the face sits on the pot. With the left eye at 38, large eyes put the highlight at (37,
// 84), small ones at (37.2, 84.2).
std::string plantFaceMarkup(GardenPlantStyle plant, std::string_view smileClass)
{
    const PlantFace f = plantFace(plant);
    const bool large = f.eyes == Eyes::large;
    const double pupil = large ? 2.5 : 2.0;
    const double highlight = large ? 1.0 : 0.7;
    const double highlightShiftX = large ? 1.0 : 0.8;
    const double highlightY = large ? 84.0 : 84.2;

    std::string out;
    // Each pupil is written before its highlight, which would otherwise be hidden under it.
    out += circleElement(f.leftEyeX, 85, pupil, "#111");
    out += circleElement(f.leftEyeX - highlightShiftX, highlightY, highlight, "#fff");
    out += circleElement(f.rightEyeX, 85, pupil, "#111");
    out += circleElement(f.rightEyeX - highlightShiftX, highlightY, highlight, "#fff");
    if (f.hasBlush) {
        out += circleElement(f.leftBlushX, 88, 2, "#e48a8a", "0.6");
        out += circleElement(f.rightBlushX, 88, 2, "#e48a8a", "0.6");
    }
    out += "<path";
    // The first class carries the smile animation and is what hosts select to pause it; the
    // second, such as smile-1, only shifts its timing. Renaming either here would break the link
    // to the page's CSS.
    appendAttribute(out, "class", std::string("mouth ") + std::string(smileClass));
    appendAttribute(out, "d", mouthCurve(f.mouth));
    appendAttribute(out, "fill", "none");
    appendAttribute(out, "stroke", "#111");
    appendAttribute(out, "stroke-width", "2");
    out += "/>\n";
    return out;
}

} // namespace halcyonite
