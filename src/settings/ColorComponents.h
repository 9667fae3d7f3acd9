#pragma once
// Colours as the settings model stores them: sRGB components from 0 to 1 in
// 32-bit floats. RGBColor is the three-component colour (pot tints, vase and
// band colours); RGBAColor keeps a fourth component for the records whose
// colour slot carries an opacity. In the scene payload both travel as a list
// of floats, components in this order.
//
// Equality compares every component with IEEE equality (NaN differs from
// itself), as the records' own equality does.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace halcyonite {

struct RGBColor {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;

    // The float nearest to value/255 for each 8-bit component (IEEE division
    // of two exact values rounds to nearest).
    static constexpr RGBColor fromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f};
    }

    // The first three entries; no colour when there are fewer. Entries after
    // the third are ignored.
    static std::optional<RGBColor> fromComponents(std::span<const float> components)
    {
        if (components.size() < 3)
            return std::nullopt;
        return RGBColor{components[0], components[1], components[2]};
    }

    std::vector<float> components() const { return {red, green, blue}; }

    friend constexpr bool operator==(const RGBColor&, const RGBColor&) = default;
};

struct RGBAColor {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 1.0f;

    static constexpr RGBAColor opaque(RGBColor c) { return {c.red, c.green, c.blue, 1.0f}; }

    // The first four entries; no colour when there are fewer.
    static std::optional<RGBAColor> fromComponents(std::span<const float> components)
    {
        if (components.size() < 4)
            return std::nullopt;
        return RGBAColor{components[0], components[1], components[2], components[3]};
    }

    constexpr RGBColor rgb() const { return {red, green, blue}; }
    std::vector<float> components() const { return {red, green, blue, alpha}; }

    friend constexpr bool operator==(const RGBAColor&, const RGBAColor&) = default;
};

} // namespace halcyonite
