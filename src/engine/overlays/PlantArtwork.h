#pragma once
// The drawings of the eighteen garden plants, as data.
//
// Each plant has two SVG fragments that the plant page places in its drawing
// (view box 100 x 120, y down, the stem base at (50,70) on the pot rim):
//   leaves  the plant itself, inside the page's swaying group
//   face    eyes, optional blush and the mouth, on the front of the pot
// Both are written from one table per plant (plantShapes) and one table of
// faces (plantFaces), so the eighteen drawings share a single writer.
//
// Conventions of the plant shapes: stroke "#111" of width 3 unless a shape
// says otherwise; fill "none" is written as such, a shape without a fill
// writes no fill attribute (lines, and the prickly pear's thorns); growth
// targets carry the class "plant-growth-target", which the page scales about
// their own centre. Every element is self-closing, one per line.

#include "settings/GardenPlantStyle.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace halcyonite {

struct PlantShape {
    enum class Kind { line, path, circle, ellipse, rect };

    Kind kind = Kind::path;
    // line: x1 y1 x2 y2; circle: cx cy r; ellipse: cx cy rx ry; rect: x y width height rx.
    std::array<double, 5> geometry{};
    std::string_view pathData;
    std::string_view fill; // empty: no fill attribute
    std::string_view stroke = "#111";
    double strokeWidth = 3.0;
    std::string_view transform; // empty: none
    std::string_view lineCap;   // empty: the page's rule applies
    bool growthTarget = false;

    constexpr PlantShape withFill(std::string_view colour) const
    {
        auto s = *this;
        s.fill = colour;
        return s;
    }
    constexpr PlantShape withoutFill() const { return withFill("none"); }
    constexpr PlantShape withWidth(double width) const
    {
        auto s = *this;
        s.strokeWidth = width;
        return s;
    }
    constexpr PlantShape withStroke(std::string_view colour) const
    {
        auto s = *this;
        s.stroke = colour;
        return s;
    }
    constexpr PlantShape withTransform(std::string_view t) const
    {
        auto s = *this;
        s.transform = t;
        return s;
    }
    constexpr PlantShape withLineCap(std::string_view cap) const
    {
        auto s = *this;
        s.lineCap = cap;
        return s;
    }
    constexpr PlantShape asGrowthTarget() const
    {
        auto s = *this;
        s.growthTarget = true;
        return s;
    }
};

struct PlantFace {
    enum class Eyes { large, small };
    enum class Mouth { a, b, c, d };

    double leftEyeX = 38.0;
    double rightEyeX = 62.0;
    Eyes eyes = Eyes::large;
    bool hasBlush = true;
    double leftBlushX = 33.0;
    double rightBlushX = 67.0;
    Mouth mouth = Mouth::a;
};

// The shapes of one plant, in drawing order (later ones paint over earlier).
std::span<const PlantShape> plantShapes(GardenPlantStyle plant);
PlantFace plantFace(GardenPlantStyle plant);

// The SVG fragments, one element per line.
std::string plantLeavesMarkup(GardenPlantStyle plant);
// `smileClass` is the page's phase class ("smile-0" to "smile-3"); it follows
// "mouth " in the mouth's class attribute, escaped as attribute text.
std::string plantFaceMarkup(GardenPlantStyle plant, std::string_view smileClass);

// One shape as an SVG element; exposed for the tests of the writer.
std::string plantShapeElement(const PlantShape& shape);

} // namespace halcyonite
