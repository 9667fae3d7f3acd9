// Defaults of the parameter records that scenes do not carry key by key (the
// carried ones are checked through the key table), the default lists, the
// math presets' starting values and the records' equality.

#include "settings/SettingsValues.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

namespace halcyonite {
namespace {

TEST(ParameterRecords, fieldsNoSceneCarriesStartAtTheirDefaults)
{
    // Default construction is all that is tested here. Comparing floats exactly is fine, since
    // nothing is computed and both sides are expected to come from the same float literals.
    const SettingsValues v;
    EXPECT_FALSE(v.ticker.motionPaused);
    EXPECT_FALSE(v.garden.suppressPlantAnimations);
    EXPECT_EQ(v.space.backgroundOpacity, 1.0f);
    EXPECT_EQ(v.space.starStretch, 0.0f);
    EXPECT_FALSE(v.neon.floatingEnabled);
    EXPECT_EQ(v.neon.floatingSpeed, 0.4f);
    EXPECT_EQ(v.neon.floatingAmplitude, 0.15f);
    EXPECT_FALSE(v.neon.rotationEnabled);
    EXPECT_EQ(v.neon.rotationSpeed, 0.3f);
    EXPECT_EQ(v.neon.rotationAmount, 0.1f);
    EXPECT_EQ(v.neon.staticAngle, 0.0f);
    // The colour pickers' own starting colours.
    EXPECT_EQ(v.magneticFilamentColor, (RGBColor{0.8f, 0.87f, 0.96f}));
    EXPECT_EQ(v.netColor, (RGBColor{0.32f, 0.32f, 0.32f}));
    EXPECT_EQ(v.gardenVaseColor, (RGBColor{0.97f, 0.82f, 0.62f}));
}

TEST(ParameterRecords, defaultTickerBands)
{
    // The expected band as plain literals, so the table does not depend on TickerBand's own
    // defaults. Both colours are red, green, blue, opacity.
    struct Band {
        const char* contentStart;
        char16_t separator;
        float positionY, height, angle, scrollSpeed;
        bool scrollsLeft;
        float itemSpacing, fontSize;
        const char* fontName;
        float fontWeight;
        float band[4];
        float text[4];
    };
    // Direction is stated twice in a band, by the sign of scrollSpeed and by scrollsLeft, and the
    // two agree: 42 and 58 go with true, -34 with false.
    const Band expected[] = {
        {"DID YOU KNOW SHARKS",
         u'\u2D58',
         0.7f,
         92,
         -2,
         42,
         true,
         92,
         38,
         "Avenir Next",
         850,
         {0.88f, 0.07f, 0.12f, 0.88f},
         {1, 1, 1, 1}},
        {"A DAY ON VENUS",
         u'\u22B9',
         0.42f,
         46,
         2.5f,
         58,
         true,
         74,
         18,
         "Georgia",
         760,
         {0.02f, 0.17f, 0.24f, 0.84f},
         {0.7f, 0.95f, 1, 1}},
        {"LIGHT FROM THE SUN",
         u'\u2609',
         0.88f,
         34,
         1,
         -34,
         false,
         62,
         13,
         "Menlo",
         700,
         {0.95f, 0.65f, 0.18f, 0.9f},
         {0.06f, 0.05f, 0.08f, 1}},
    };
    const std::vector<TickerBand> bands = defaultTickerBands();
    // Checked with ASSERT because the loop indexes three bands without looking at the size again.
    ASSERT_EQ(bands.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TickerBand& b = bands[i];
        const Band& e = expected[i];
        // The table holds just the opening words; the whole text of the first and last band is
        // compared after the loop.
        EXPECT_TRUE(b.content.startsWith(QString::fromLatin1(e.contentStart)));
        EXPECT_EQ(b.separatorSymbol, QString(QChar(e.separator)));
        EXPECT_EQ(b.positionY, e.positionY);
        EXPECT_EQ(b.height, e.height);
        EXPECT_EQ(b.angle, e.angle);
        EXPECT_EQ(b.scrollSpeed, e.scrollSpeed);
        EXPECT_EQ(b.scrollsLeft, e.scrollsLeft);
        EXPECT_EQ(b.itemSpacing, e.itemSpacing);
        EXPECT_EQ(b.fontSize, e.fontSize);
        EXPECT_EQ(b.fontName, QString::fromLatin1(e.fontName));
        EXPECT_EQ(b.fontWeight, e.fontWeight);
        EXPECT_EQ(b.letterSpacing, 0.0f);
        // The four separate fields are gathered into a vector so that a mismatch prints all of
        // them together. The outer parentheses shield the commas in the braces from the macro.
        EXPECT_EQ((std::vector<float>{b.bandColorR, b.bandColorG, b.bandColorB, b.bandOpacity}),
                  std::vector<float>(e.band, e.band + 4));
        EXPECT_EQ((std::vector<float>{b.textColorR, b.textColorG, b.textColorB, b.textOpacity}),
                  std::vector<float>(e.text, e.text + 4));
    }
    EXPECT_EQ(bands[0].content,
              QStringLiteral("DID YOU KNOW SHARKS ARE OLDER THAN TREES AND HAVE BEEN SWIMMING "
                             "THROUGH EARTHS OCEANS FOR HUNDREDS OF MILLIONS OF YEARS"));
    EXPECT_EQ(bands[2].content,
              QStringLiteral("LIGHT FROM THE SUN TAKES ABOUT EIGHT MINUTES TO REACH EARTH SO "
                             "EVERY SUNBEAM STARTED ITS JOURNEY BEFORE YOU SAW IT"));
}

TEST(ParameterRecords, bandsAreIdentifiedByAFreshIdentifier)
{
    // Two bands built the same way still differ, because each gets its own identifier and equality
    // includes it. A copy keeps the identifier and therefore equals its source. Code that compares
    // bands with freshly built defaults will always find a difference.
    const TickerBand a;
    const TickerBand b;
    EXPECT_NE(a, b);
    const TickerBand copy = a;
    EXPECT_EQ(copy, a);
    // Two separate calls, so the list is built anew each time and not handed out from a shared
    // one.
    EXPECT_NE(defaultTickerBands()[0].id, defaultTickerBands()[0].id);
    EXPECT_NE(TickerParameters{}, TickerParameters{}); // fresh bands each time
}

TEST(ParameterRecords, defaultInstancesOfHelixAndGarden)
{
    const HelixParameters helix;
    EXPECT_EQ(helix.distanceToCamera, 0.5f);
    // The selected index 0 is valid because the default list holds one instance, which the next
    // line checks before it is read.
    EXPECT_EQ(helix.selectedInstanceIndex, 0);
    ASSERT_EQ(helix.instances.size(), 1u);
    const HelixInstance& h = helix.instances[0];
    // Compares the instance's values in one go; both lists must stay in the same order, since a
    // swapped pair is reported only as differing vectors.
    EXPECT_EQ(
        (std::vector<float>{h.positionX, h.positionY, h.radius, h.pitch, h.strandThickness, h.twistSpeed, h.phaseOffset,
                            h.rotation, h.depthShading, h.wobble, h.strandColorR, h.strandColorG, h.strandColorB}),
        (std::vector<float>{0, 0, 0.3f, 2.8f, 0.22f, 0.8f, 0, 1.0f, 1.2f, 0.03f, 0.38f, 0.84f, 0.98f}));

    const GardenParameters garden;
    EXPECT_EQ(garden.breezePower, 1.6f);
    EXPECT_EQ(garden.wateringGrowthRate, 0.05f);
    // The vase colour is tied to the plant's tint here and to fixed numbers on the next line. The
    // first catches a default that drifts away from the tint, the second a change of the tint
    // itself.
    EXPECT_EQ(garden.vaseColor, lightTint(GardenPlantStyle::corgi));
    EXPECT_EQ(garden.vaseColor, (RGBColor{248.0f / 255.0f, 218.0f / 255.0f, 159.0f / 255.0f}));
    ASSERT_EQ(garden.instances.size(), 1u);
    const GardenInstance& g = garden.instances[0];
    EXPECT_EQ(g.plantRawValue, QStringLiteral("corgi"));
    // The instance stores its colour as three separate floats, so they are put together before the
    // comparison with the tint.
    EXPECT_EQ((RGBColor{g.vaseColorR, g.vaseColorG, g.vaseColorB}), lightTint(GardenPlantStyle::corgi));
    const GardenWateringCan& can = garden.wateringCan;
    EXPECT_FALSE(can.isVisible);
    EXPECT_EQ((std::vector<float>{can.positionX, can.positionY, can.scale, can.colorR, can.colorG, can.colorB}),
              (std::vector<float>{0.82f, -0.77f, 0.5f, 0.949f, 0.6078f, 0.6078f}));
}

TEST(ParameterRecords, mathPresetsStartFromTheirOwnConstants)
{
    struct Row {
        MathFunctionPreset preset;
        float a, b, c, d, e, scale, flowSpeed;
    };
    // The sineCosine row is the common base. hypotrochoid changes a and b, rose changes a and
    // scale, and lissajous changes a to d, scale and flowSpeed. supernova and custom use the base
    // numbers unchanged, so custom is told apart by the function fields checked in the loop.
    const Row rows[] = {
        {MathFunctionPreset::sineCosine, 1.0f, 2.0f, 0.75f, 3.0f, 1.0f, 0.85f, 1.0f},
        {MathFunctionPreset::hypotrochoid, 2.4f, 2.9f, 0.75f, 3.0f, 1.0f, 0.85f, 1.0f},
        {MathFunctionPreset::supernova, 1.0f, 2.0f, 0.75f, 3.0f, 1.0f, 0.85f, 1.0f},
        {MathFunctionPreset::rose, 3.8f, 2.0f, 0.75f, 3.0f, 1.0f, 0.4f, 1.0f},
        {MathFunctionPreset::lissajous, 4.5f, 5.6f, 4.8f, 4.0f, 1.0f, 0.3f, 0.4f},
        {MathFunctionPreset::custom, 1.0f, 2.0f, 0.75f, 3.0f, 1.0f, 0.85f, 1.0f},
    };
    for (const Row& r : rows) {
        // Names the preset in failure messages, which would otherwise show bare numbers.
        SCOPED_TRACE(std::string(rawValue(r.preset)));
        const MathParameters m = mathPresetDefaults(r.preset);
        EXPECT_EQ(m.preset, r.preset);
        EXPECT_EQ((std::vector<float>{m.a, m.b, m.c, m.d, m.e, m.scale, m.flowSpeed}),
                  (std::vector<float>{r.a, r.b, r.c, r.d, r.e, r.scale, r.flowSpeed}));
        EXPECT_EQ(m.thickness, 0.2f);
        EXPECT_EQ(m.contrast, 1.2f);
        EXPECT_EQ(m.rotation, 0.0f);
        // The custom preset alone switches the custom function on and brings expressions; for the
        // others both expressions must be empty strings.
        const bool custom = r.preset == MathFunctionPreset::custom;
        EXPECT_EQ(m.useCustomFunction, custom);
        EXPECT_EQ(m.customXExpression, custom ? QStringLiteral("0.72 * sin(3.0 * t)") : QString());
        EXPECT_EQ(m.customYExpression, custom ? QStringLiteral("0.52 * cos(5.0 * t)") : QString());
    }
}

TEST(ParameterRecords, equalityComparesEveryField)
{
    // Changes one field at a time, so an unequal result can be put down to that field.
    LiquidGlassParameters a, b;
    EXPECT_EQ(a, b);
    b.lensSymbol = QStringLiteral("drop");
    EXPECT_NE(a, b);
    // Undoes the symbol change. Without this the records would already differ and the image path
    // check would prove nothing.
    b = a;
    b.imagePath = QStringLiteral("/tmp/x.png");
    EXPECT_NE(a, b);

    VideoBackgroundParameters v1, v2;
    EXPECT_EQ(v1, v2);
    v2.qualityPreset = VideoQualityPreset::high;
    EXPECT_NE(v1, v2);

    // Unlike ticker bands, garden instances built separately with default values count as equal
    // here.
    std::vector<GardenInstance> left(2), right(2);
    EXPECT_TRUE(gardenInstancesEqual(left, right));
    // Changes the second element, so a comparison that stopped after the first would be caught.
    right[1].vaseColorG = 0.5f;
    EXPECT_FALSE(gardenInstancesEqual(left, right));
    EXPECT_TRUE(gardenInstancesEqual({}, {}));
    // Lists of different length are unequal, whichever values they hold.
    EXPECT_FALSE(gardenInstancesEqual(left, {}));
}

TEST(ParameterRecords, anUnknownPlantIsDrawnAsCorgi)
{
    GardenInstance plant;
    // Covers a capital letter, an empty string, an unlisted word and a leading space. The stored
    // text is free-form, so plant() has to give a usable style for whatever it contains.
    for (const char* text : {"Tofu", "", "fern", " tofu"}) {
        plant.plantRawValue = QString::fromLatin1(text);
        EXPECT_EQ(plant.plant(), GardenPlantStyle::corgi) << text;
    }
    GardenInstance chosen;
    // A value other than the plant, set beforehand to show that setPlant leaves the rest of the
    // instance alone.
    chosen.scale = 1.5f;
    chosen.setPlant(GardenPlantStyle::cactusPricklyPear);
    EXPECT_EQ(chosen.plantRawValue, QStringLiteral("cactusPricklyPear"));
    EXPECT_EQ(chosen.plant(), GardenPlantStyle::cactusPricklyPear);
    EXPECT_EQ(chosen.scale, 1.5f);
    // 248/255 is the red part of the corgi tint the instance started with; choosing another plant
    // does not bring in that plant's tint.
    EXPECT_EQ(chosen.vaseColorR, 248.0f / 255.0f); // the pot keeps its colour
}

TEST(ParameterRecords, charsetAndColourSlots)
{
    const AsciiParameters ascii;
    // The count and the first character are checked, not the whole set; the set begins with a
    // space.
    EXPECT_EQ(ascii.charset.size(), 10);
    EXPECT_EQ(ascii.charset.front(), QChar(u' '));
    EXPECT_EQ(MagneticParameters{}.filamentColor.alpha, 1.0f);
    EXPECT_EQ(NeonParameters{}.text, QStringLiteral("Halcyonite"));
    EXPECT_EQ(NeonParameters{}.fontName, QStringLiteral("TimesNewRomanPSMT"));
}

} // namespace
} // namespace halcyonite
