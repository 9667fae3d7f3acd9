// When the garden previews load a page, without a window: a loader
// starts with nothing loaded, and after that loads only when what the page
// shows changes (the plant's render key, the can's body colour text).

#include "ui/gizmos/GardenPlantPreviewLoader.h"
#include "ui/gizmos/GardenWateringCanPreviewLoader.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using halcyonite::GardenPlantHTML;
using halcyonite::GardenPlantStyle;
using halcyonite::RGBColor;
using halcyonite::ui::GardenPlantPreviewInputs;
using halcyonite::ui::GardenPlantPreviewLoader;
using halcyonite::ui::GardenWateringCanPreviewLoader;

// One row of the table: before is applied to default inputs for the first page, after is applied
// on top of it, and loads says whether the second request must give a page.
struct PlantChange {
    const char* name;
    std::function<void(GardenPlantPreviewInputs&)> before;
    std::function<void(GardenPlantPreviewInputs&)> after;
    bool loads;
};

// Fills the before or after slot of rows that leave the inputs alone at that stage.
void nothing(GardenPlantPreviewInputs&) {}

// The rows come in pairs around the limits of the key: values that clamp alike or differ too
// little to show must load nothing, the nearest visible difference must load. Breeze ignores a
// step of 0.0004, while growth must notice one of 0.001.
const PlantChange kPlantChanges[] = {
    {"a redraw with the same inputs", nothing, nothing, false},
    {"breeze 7 to 5 (both clamp to 5)", [](auto& in) { in.breezePower = 7.0f; },
     [](auto& in) { in.breezePower = 5.0f; }, false},
    {"breeze 1.2 to 1.2004", [](auto& in) { in.breezePower = 1.2f; }, [](auto& in) { in.breezePower = 1.2004f; },
     false},
    {"breeze 1.2 to 1.3", [](auto& in) { in.breezePower = 1.2f; }, [](auto& in) { in.breezePower = 1.3f; }, true},
    {"growth 0.5 to 0.6 (both clamp to 0.7)", [](auto& in) { in.leafGrowthScale = 0.5f; },
     [](auto& in) { in.leafGrowthScale = 0.6f; }, false},
    {"growth 1.0 to 1.001", [](auto& in) { in.leafGrowthScale = 1.0f; }, [](auto& in) { in.leafGrowthScale = 1.001f; },
     true},
    {"animations switched off", nothing, [](auto& in) { in.animationsEnabled = false; }, true},
    {"render mode board to catalogue", nothing, [](auto& in) { in.renderMode = GardenPlantHTML::RenderMode::catalog; },
     true},
    {"another plant", nothing, [](auto& in) { in.plant = GardenPlantStyle::mochi; }, true},
    {"a pot colour within the same bytes", [](auto& in) { in.vaseColor = RGBColor::fromBytes(200, 100, 50); },
     [](auto& in) {
         // These round to 200, 100 and 50. The 99.6 matters most: cutting off the fraction would
         // give 99 and a different page.
         in.vaseColor = {200.4f / 255, 99.6f / 255, 50.3f / 255};
     },
     false},
    {"a pot colour one byte redder", [](auto& in) { in.vaseColor = RGBColor::fromBytes(200, 100, 50); },
     [](auto& in) { in.vaseColor = RGBColor::fromBytes(201, 100, 50); }, true},
};

// Adds nothing to the base; it exists so the suite below can hand it one table row at a time.
class PlantPreviewLoads : public ::testing::TestWithParam<PlantChange> {};

TEST_P(PlantPreviewLoads, OnlyWhenTheKeyChanges)
{
    const PlantChange& change = GetParam();
    // A new loader for each row, so that no key from an earlier row can hide a first load.
    GardenPlantPreviewLoader loader;
    GardenPlantPreviewInputs inputs;
    change.before(inputs);
    const auto first = loader.pageToLoad(inputs);
    ASSERT_TRUE(first) << "a new web view always loads its first page";
    // The page must be exactly what the HTML builder gives for the same inputs, so the loader
    // passes each of them on unchanged.
    EXPECT_EQ(*first,
              GardenPlantHTML::document(inputs.plant, inputs.vaseColor, inputs.renderMode, inputs.animationsEnabled,
                                        inputs.breezePower, inputs.leafGrowthScale));

    // Works on the same inputs object, so whatever the row does not touch stays equal between the
    // two requests.
    change.after(inputs);
    const auto second = loader.pageToLoad(inputs);
    EXPECT_EQ(second.has_value(), change.loads);
    if (second) {
        // A load is justified only if the page text differs too, not just the key.
        EXPECT_NE(*second, *first);
    }
    // Holds in both cases: after a load the new key is remembered, and without one the old and new
    // keys are equal.
    EXPECT_EQ(loader.lastRenderCacheKey(), inputs.renderCacheKey());
    // Loaded once: asking again with the same inputs loads nothing.
    EXPECT_FALSE(loader.pageToLoad(inputs));
}

INSTANTIATE_TEST_SUITE_P(Changes, PlantPreviewLoads, ::testing::ValuesIn(kPlantChanges),
                         [](const ::testing::TestParamInfo<PlantChange>& param) {
                             // Test names may hold only letters, digits and underscores, so the
                             // row's index is used and not its descriptive name.
                             return std::to_string(param.index);
                         });

TEST(PlantPreviewColour, AColourThatIsNotValidIsWhiteForTheKeyAndThePage)
{
    const RGBColor white{1.0f, 1.0f, 1.0f};
    // A default-built QColor is invalid; it must become white before the key is made, so that key
    // and page agree.
    const RGBColor invalid = GardenPlantPreviewLoader::pageColor(QColor());
    GardenPlantPreviewInputs whitePot;
    whitePot.vaseColor = white;
    GardenPlantPreviewInputs invalidPot;
    invalidPot.vaseColor = invalid;
    EXPECT_EQ(invalidPot.renderCacheKey(), whitePot.renderCacheKey());
    // A colour given in another model reaches the page as its RGB bytes.
    const RGBColor fromHsv = GardenPlantPreviewLoader::pageColor(QColor::fromHsv(0, 255, 255));
    // Hue 0 at full saturation and value is pure red.
    EXPECT_FLOAT_EQ(fromHsv.red, 1.0f);
    EXPECT_FLOAT_EQ(fromHsv.green, 0.0f);
    EXPECT_FLOAT_EQ(fromHsv.blue, 0.0f);
}

TEST(CanPreviewLoads, OnlyWhenTheBodyColourTextChanges)
{
    // One loader is kept through the requests, since each answer depends on the colour text
    // remembered from the last load. The offsets of 0.001 used further down are about a quarter of
    // a byte (0.255), too little to change the text.
    GardenWateringCanPreviewLoader loader;
    EXPECT_EQ(loader.lastBodyHex(), "");
    const auto first = loader.pageToLoad(RGBColor::fromBytes(0xf2, 0x9b, 0x9b));
    ASSERT_TRUE(first) << "a new web view always loads its first page";
    // The colour appears in the page as lowercase hex, in the same form the loader remembers.
    EXPECT_TRUE(first->contains(QStringLiteral("#f29b9b")));
    EXPECT_EQ(loader.lastBodyHex(), "#f29b9b");
    // Within the same bytes: the same text, no page.
    EXPECT_FALSE(loader.pageToLoad({0xf2 / 255.0f + 0.001f, 0x9b / 255.0f - 0.001f, 0x9b / 255.0f}));
    // One byte bluer: a page, once.
    const auto bluer = loader.pageToLoad(RGBColor::fromBytes(0xf2, 0x9b, 0x9c));
    ASSERT_TRUE(bluer);
    EXPECT_TRUE(bluer->contains(QStringLiteral("#f29b9c")));
    // The page above was remembered, so an identical request gives none.
    EXPECT_FALSE(loader.pageToLoad(RGBColor::fromBytes(0xf2, 0x9b, 0x9c)));
    // A fresh loader (a new web view) loads even the same colour.
    EXPECT_TRUE(GardenWateringCanPreviewLoader().pageToLoad(RGBColor::fromBytes(0xf2, 0x9b, 0x9c)));
}

} // namespace
