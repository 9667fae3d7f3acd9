// The raw values below are the stored format of user defaults and scenes:
// every table is checked letter for letter and in order.

#include "settings/AppOptions.h"
#include "settings/Theme.h"
#include "settings/GardenPlantStyle.h"
#include "settings/Json.h"
#include "settings/ThemeOptions.h"
#include "settings/UIAppearanceMode.h"

#include "settings/PythonJsonPeer.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace halcyonite {
namespace {

using Names = std::vector<std::string>;

// Collects the names in the order allCases() yields them, so a comparison with a literal list
// checks spelling, order and number together.
template <typename E>
Names rawValuesInOrder()
{
    Names names;
    for (E e : allCases<E>())
        names.emplace_back(rawValue(e));
    return names;
}

// Checks that index, case and raw value all lead back to each other. The running index also
// demands that caseIndex() counts 0, 1, 2 and so on without gaps.
template <typename E>
void expectRoundTripByRawValue()
{
    std::size_t index = 0;
    for (E e : allCases<E>()) {
        EXPECT_EQ(caseIndex(e), index);
        EXPECT_EQ(caseAtIndex<E>(index), e);
        EXPECT_EQ(parseEnum<E>(rawValue(e)), e) << rawValue(e);
        ++index;
    }
    // After the loop the index equals the number of cases, for example 17 for Theme. That is the
    // first position past the end and must give no value.
    EXPECT_EQ(caseAtIndex<E>(index), std::nullopt);
}

// The enumerations are different types, so a row keeps plain function pointers to the template
// instances, and one table can hold them all.
struct EnumerationRow {
    const char* name;
    Names expected;
    Names (*actual)();
    // Returns nothing, because it reports failures through its own expectations. It has to be
    // called while the row's trace is active, or a failure would not say which enumeration it
    // belongs to.
    void (*roundTrip)();
};

// Binds both templates to the same E, so a row cannot pair the names of one enumeration with the
// round trip of another.
template <typename E>
EnumerationRow row(const char* name, Names expected)
{
    return {name, std::move(expected), &rawValuesInOrder<E>, &expectRoundTripByRawValue<E>};
}

// Adding, renaming or reordering a case fails here. A renamed raw value would no longer match
// settings and scenes already stored under the old text.
TEST(Enumerations, RawValuesInDeclarationOrder)
{
    const std::vector<EnumerationRow> table{
        row<Theme>("Theme",
                   {"ticker", "weather", "math", "helix", "garden", "space", "liquidGlass", "tide", "neon", "contour",
                    "smoke", "magnetic", "glyphs", "ascii", "pulse", "net", "video"}),
        row<FrameRateLimit>("FrameRateLimit", {"fps30", "fps48", "fps60", "unlimited"}),
        row<TaskbarIconStyle>("TaskbarIconStyle", {"light", "classic"}),
        row<UIAppearanceMode>("UIAppearanceMode", {"dark", "light"}),
        row<VideoQualityPreset>("VideoQualityPreset", {"performance", "balanced", "high", "ultra"}),
        row<VideoScaleMode>("VideoScaleMode", {"fill", "fit"}),
        row<LiquidGlassLensShape>("LiquidGlassLensShape",
                                  {"circle", "roundedSquare", "hexagon", "diamond", "sfSymbol"}),
        row<LiquidGlassClearTintMode>("LiquidGlassClearTintMode", {"clear", "tinted"}),
        row<LiquidGlassImageSizing>("LiquidGlassImageSizing", {"fill", "fit", "original"}),
        row<NetHoleShape>("NetHoleShape", {"square", "hexagon", "triangle", "spider"}),
        row<AsciiImageSizingMode>("AsciiImageSizingMode", {"scaleToFit", "fill", "original"}),
        row<AsciiCharsetPreset>("AsciiCharsetPreset", {"balanced", "detailed", "blocks"}),
        row<AsciiCharsetMode>("AsciiCharsetMode", {"optimized", "custom"}),
        row<AsciiContentMode>("AsciiContentMode", {"random", "image"}),
        row<MagneticMode>("MagneticMode", {"classic", "realWorld"}),
        row<NeonWireStyle>("NeonWireStyle", {"single", "dual", "lattice"}),
        row<GlyphShapePreset>("GlyphShapePreset",
                              {"circle", "roundedSquare", "triangle", "diamond", "hexagon", "star"}),
        row<GlyphItemSource>("GlyphItemSource", {"emoji", "sfSymbol", "shape", "letter"}),
        row<MathFunctionPreset>("MathFunctionPreset",
                                {"sineCosine", "hypotrochoid", "supernova", "rose", "lissajous", "custom"}),
        row<GardenPlantStyle>("GardenPlantStyle",
                              {"corgi", "mochi", "pebble", "nori", "boba", "pippin", "tofu", "sprig", "tully", "pocky",
                               "olive", "minty", "cactusSaguaro", "cactusBarrel", "cactusPricklyPear", "cactusPillars",
                               "cactusAstrophytum", "cactusSegmented"}),
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.name);
        // A mismatch does not stop the loop, so the round trip and the remaining rows still run.
        EXPECT_EQ(r.actual(), r.expected);
        r.roundTrip();
    }
}

// Display names are separate from raw values and may differ entirely: the fourth theme is stored
// as "helix" but shown as "DNA".
TEST(Enumerations, ThemeDisplayNames)
{
    const Names expected{"Ticker",       "Weather",     "Math",           "DNA",     "Garden",      "Space",
                         "Liquid Glass", "Tide",        "Neon Wireframe", "Contour", "Smoke",       "Magnetic Field",
                         "Glyph Swarm",  "ASCII Field", "Pulse Rings",    "Net",     "Custom Video"};
    Names actual;
    for (auto theme : allCases<Theme>())
        actual.emplace_back(displayName(theme));
    EXPECT_EQ(actual, expected);
    // The list above checks only text. These two lines tie its ends to the actual enumerators.
    EXPECT_EQ(allCases<Theme>().front(), Theme::ticker);
    EXPECT_EQ(allCases<Theme>().back(), Theme::video);
}

// The cacti drop their prefix on display, so "cactusSaguaro" is shown as "Saguaro". The raw value
// keeps it, as the last two checks show for the prickly pear.
TEST(Enumerations, PlantDisplayNames)
{
    const Names expected{"Corgi",   "Mochi",  "Pebble",       "Nori",    "Boba",        "Pippin",
                         "Tofu",    "Sprig",  "Tully",        "Pocky",   "Olive",       "Minty",
                         "Saguaro", "Barrel", "Prickly Pear", "Pillars", "Astrophytum", "Segmented"};
    Names actual;
    for (auto plant : allCases<GardenPlantStyle>())
        actual.emplace_back(displayName(plant));
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(rawValue(GardenPlantStyle::cactusPricklyPear), "cactusPricklyPear");
    EXPECT_EQ(displayName(GardenPlantStyle::cactusPricklyPear), "Prickly Pear");
}

// Parsing is exact: a near miss must come back as no value so the caller's
// own fallback applies, never a silently chosen case.
TEST(Enumerations, ParsingIsExactAndCaseSensitive)
{
    // Covers wrong case, a missing letter, white space on either side, empty text and the display
    // name. None of them may be trimmed, folded or guessed into a case.
    for (const char* text : {"Glyphs", "GLYPHS", "glyph", " glyphs", "glyphs ", "glyphs\n", "", "Glyph Swarm"})
        EXPECT_EQ(parseEnum<Theme>(text), std::nullopt) << '"' << text << '"';
    // The exact spelling must still parse; otherwise a parser that refused everything would pass
    // the loop above.
    EXPECT_EQ(parseEnum<Theme>("glyphs"), Theme::glyphs);

    // Includes both halves of "fps60", so neither the prefix nor the number alone is enough.
    for (const char* text : {"", "Fps60", "FPS60", "fps 60", "60", "fps"})
        EXPECT_EQ(parseEnum<FrameRateLimit>(text), std::nullopt) << '"' << text << '"';

    EXPECT_EQ(parseEnum<UIAppearanceMode>("Dark"), std::nullopt);
    EXPECT_EQ(parseEnum<UIAppearanceMode>("Light"), std::nullopt);
    EXPECT_EQ(parseEnum<UIAppearanceMode>("light"), UIAppearanceMode::light);

    // Text with an embedded NUL must not match the prefix before it.
    EXPECT_EQ(parseEnum<Theme>(std::string_view("net\0x", 5)), std::nullopt);

    // Shared case names belong to their own type only.
    EXPECT_EQ(parseEnum<VideoScaleMode>("original"), std::nullopt);
    // The same text is refused for VideoScaleMode, which has only fill and fit, and accepted here,
    // where original is a case.
    EXPECT_EQ(parseEnum<LiquidGlassImageSizing>("original"), LiquidGlassImageSizing::original);
    EXPECT_EQ(parseEnum<NetHoleShape>("circle"), std::nullopt);
}

// The fallback replaces only text that does not parse. Since spider differs from hexagon, the last
// check shows that a known name wins over the fallback.
TEST(Enumerations, ParseWithCallersFallback)
{
    EXPECT_EQ(parseEnumOr("octagon", NetHoleShape::spider), NetHoleShape::spider);
    EXPECT_EQ(parseEnumOr("", NetHoleShape::spider), NetHoleShape::spider);
    EXPECT_EQ(parseEnumOr("hexagon", NetHoleShape::spider), NetHoleShape::hexagon);
}

TEST(Enumerations, ValueOutsideTableHasNoRawValue)
{
    // Theme has 17 cases, so 99 lies far outside the table. Both lookups must notice that and give
    // empty text instead of reading past the end.
    const auto bogus = static_cast<Theme>(99);
    EXPECT_EQ(rawValue(bogus), "");
    EXPECT_EQ(displayName(bogus), "");
}

// Using Theme as a set key needs both hashing and equality. If two themes compared equal, the set
// would hold fewer than 17 elements.
TEST(Enumerations, HashingDistinguishesCases)
{
    const auto cases = allCases<Theme>();
    std::unordered_set<Theme> themes(cases.begin(), cases.end());
    EXPECT_EQ(themes.size(), 17u);
}

// 8-bit table values, each component the float nearest to value/255.
TEST(Enumerations, PlantTints)
{
    // Components are kept as whole numbers from 0 to 255 and converted only when compared.
    struct Row {
        GardenPlantStyle plant;
        int light[3];
        int dark[3];
    };
    const Row table[] = {
        {GardenPlantStyle::corgi, {248, 218, 159}, {232, 194, 129}},
        {GardenPlantStyle::mochi, {247, 205, 146}, {195, 92, 68}},
        {GardenPlantStyle::pebble, {156, 210, 190}, {117, 181, 158}},
        {GardenPlantStyle::nori, {248, 198, 136}, {231, 165, 82}},
        {GardenPlantStyle::boba, {195, 219, 159}, {156, 191, 133}},
        {GardenPlantStyle::pippin, {246, 184, 125}, {210, 124, 73}},
        {GardenPlantStyle::tofu, {239, 175, 115}, {203, 119, 66}},
        {GardenPlantStyle::sprig, {195, 160, 122}, {149, 114, 86}},
        {GardenPlantStyle::tully, {248, 207, 146}, {210, 166, 99}},
        {GardenPlantStyle::pocky, {204, 100, 83}, {167, 66, 53}},
        {GardenPlantStyle::olive, {158, 214, 194}, {113, 181, 156}},
        {GardenPlantStyle::minty, {236, 162, 126}, {200, 91, 65}},
        {GardenPlantStyle::cactusSaguaro, {236, 162, 126}, {200, 91, 65}},
        {GardenPlantStyle::cactusBarrel, {156, 210, 190}, {117, 181, 158}},
        {GardenPlantStyle::cactusPricklyPear, {248, 218, 159}, {232, 194, 129}},
        {GardenPlantStyle::cactusPillars, {239, 175, 115}, {203, 119, 66}},
        {GardenPlantStyle::cactusAstrophytum, {204, 100, 83}, {167, 66, 53}},
        {GardenPlantStyle::cactusSegmented, {195, 219, 159}, {156, 191, 133}},
    };
    // Every plant needs a row, so a new plant stops the test here until its tints are added.
    ASSERT_EQ(std::size(table), caseCount<GardenPlantStyle>());
    // Nearest float to v/255, computed in double and narrowed once.
    auto nearest = [](const int(&c)[3]) {
        // The division is done in double and each result is cast explicitly, because braces do not
        // accept an implicit narrowing to float. For example, 51 gives 51 / 255.0, which narrows
        // to 0.2f.
        return RGBColor{float(c[0] / 255.0), float(c[1] / 255.0), float(c[2] / 255.0)};
    };
    for (const auto& r : table) {
        SCOPED_TRACE(std::string(rawValue(r.plant)));
        EXPECT_EQ(lightTint(r.plant), nearest(r.light));
        EXPECT_EQ(darkTint(r.plant), nearest(r.dark));
    }
    // Some cacti share their tints with other plants: minty and the saguaro both have the light
    // tint 236, 162, 126.
    EXPECT_EQ(lightTint(GardenPlantStyle::minty), lightTint(GardenPlantStyle::cactusSaguaro));
    EXPECT_EQ(darkTint(GardenPlantStyle::corgi), darkTint(GardenPlantStyle::cactusPricklyPear));
    // Both operands are exact as floats, so this single division rounds once, to the float nearest
    // to 248/255.
    EXPECT_EQ(lightTint(GardenPlantStyle::corgi).red, 248.0f / 255.0f);
}

// A plant on its own is one JSON string holding its raw value.
TEST(Enumerations, PlantStyleJson)
{
    const auto boba = JsonWriter::write(toJson(GardenPlantStyle::boba));
    // Has to be fatal, because the next line dereferences the result.
    ASSERT_TRUE(boba.ok());
    EXPECT_EQ(*boba, "\"boba\"");
    const auto pear = *JsonWriter::write(toJson(GardenPlantStyle::cactusPricklyPear));
    // Python reports each text with a leading s for a string, which proves that the plant was
    // written as a bare string and not wrapped in an object.
    EXPECT_EQ(testing::describeAllWithPython({*boba, pear}),
              (std::vector<std::string>{"s\"boba\"", "s\"cactusPricklyPear\""}));

    // Reading and decoding are checked apart: the text must be valid JSON, so a failed result can
    // only come from the plant decoder. The check inside is non-fatal because gtest's fatal ones
    // need a function returning void.
    const auto decode = [](std::string_view text) {
        auto value = JsonReader::read(text);
        EXPECT_TRUE(value.ok()) << text;
        return decodeJson<GardenPlantStyle>(*value);
    };
    const auto fromPython = testing::jsonFromPython(R"(json.dumps("cactusPricklyPear"))");
    ASSERT_TRUE(decode(fromPython).ok()) << fromPython;
    EXPECT_EQ(*decode(fromPython), GardenPlantStyle::cactusPricklyPear);
    // All of these are well-formed JSON. They fail for wrong case, a display name, empty text, or
    // a value that is not a string, including a valid name inside an array.
    for (const char* bad : {"\"Boba\"", "\"Prickly Pear\"", "\"\"", "4", "null", "[\"boba\"]"})
        EXPECT_FALSE(decode(bad).ok()) << bad;
    // The message quotes the refused text, so it can be found in the input.
    EXPECT_EQ(decode("\"Prickly Pear\"").error().message, "\"Prickly Pear\" is not one of the known values");
}

// RGBColor takes three or four components and drops the fourth, whereas RGBAColor insists on four.
// Lists that are too short give no value instead of being padded.
TEST(Enumerations, ColorComponentLists)
{
    const std::vector<float> three{0.2f, 0.4f, 0.6f};
    const std::vector<float> four{0.2f, 0.4f, 0.6f, 0.5f};
    EXPECT_EQ(RGBColor::fromComponents(three), (RGBColor{0.2f, 0.4f, 0.6f}));
    EXPECT_EQ(RGBColor::fromComponents(four), (RGBColor{0.2f, 0.4f, 0.6f}));
    EXPECT_EQ(RGBColor::fromComponents(std::vector<float>{1.0f, 1.0f}), std::nullopt);
    EXPECT_EQ(RGBAColor::fromComponents(three), std::nullopt);
    EXPECT_EQ(RGBAColor::fromComponents(four), (RGBAColor{0.2f, 0.4f, 0.6f, 0.5f}));
    // Bytes are divided by 255, so 51 becomes 0.2, and the list comes back with three entries and
    // no alpha.
    EXPECT_EQ(RGBColor::fromBytes(255, 0, 51).components(), (std::vector<float>{1.0f, 0.0f, 0.2f}));
}

} // namespace
} // namespace halcyonite
