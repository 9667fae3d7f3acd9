// Capture and apply of a theme's configuration through the key table.

#include "settings/PayloadKeyTable.h"
#include "settings/PayloadListCoding.h"
#include "settings/ScenePayloadApply.h"
#include "settings/ScenePayloadCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace halcyonite {
namespace {

// Checks how settings turn into a ScenePayload and back. Capture reads the keys common to the
// themes plus one theme's own group; apply writes a payload through a SettingsValuesWriter, which
// holds the values and logs the written properties in order. The helpers list a payload's keys,
// start a payload without entries and apply one to given settings. The capture tests pin stored
// forms and list handling, one test round-trips the key table, and the others pin what missing,
// short, unknown or non-finite entries do to the current values.
std::set<std::string> keysOf(const ScenePayload& p)
{
    std::set<std::string> keys;
    for (const auto& [k, v] : p.numbers)
        keys.insert(k);
    for (const auto& [k, v] : p.bools)
        keys.insert(k);
    for (const auto& [k, v] : p.strings)
        keys.insert(k);
    for (const auto& [k, v] : p.colors)
        keys.insert(k);
    return keys;
}

// A payload of `theme` with only the given entries, as a scene file may hold.
ScenePayload payloadOf(Theme theme)
{
    ScenePayload p;
    p.themeRawValue = std::string(rawValue(theme));
    return p;
}

SettingsValues applied(const ScenePayload& payload, Theme theme, SettingsValues start = {})
{
    // The writer works on the copy in `start`, so the caller's settings stay as they were. Its log
    // of writes is lost here; tests that check the log create their own writer.
    SettingsValuesWriter writer(std::move(start));
    applyScenePayloadKeys(payload, theme, writer);
    return writer.values();
}

TEST(SceneCapture, contourHoldsTheFiveSharedKeysAndItsOwnFour)
{
    const ScenePayload p = captureScenePayload(SettingsValues{}, Theme::contour);
    EXPECT_EQ(p.themeRawValue, "contour");
    EXPECT_EQ(
        keysOf(p),
        (std::set<std::string>{"masterIntensity", "lineBrightness", "autoPilotSpeed", "autoPilotEnabled", "tint",
                               "contourLineDensity", "contourLineWidth", "contourDamping", "contourCursorForce"}));
    // keysOf merges the four maps into one set, so the counts are checked apart: three shared
    // numbers and four of contour make 7, and the other two shared keys are one Boolean and one
    // colour.
    EXPECT_EQ(p.numbers.size(), 7u);
    EXPECT_EQ(p.bools.size(), 1u);
    EXPECT_TRUE(p.strings.empty());
    EXPECT_EQ(p.colors.size(), 1u);
}

TEST(SceneCapture, everyThemeCarriesOnlyItsOwnGroup)
{
    for (Theme theme : allCases<Theme>()) {
        std::set<std::string> expected;
        // The expectation comes from the key tables themselves, and comparing whole sets catches a
        // missing key as well as one from another theme.
        for (const PayloadKey& k : commonPayloadKeys())
            expected.emplace(k.key);
        for (const PayloadKey& k : themePayloadKeys(theme))
            expected.emplace(k.key);
        EXPECT_EQ(keysOf(captureScenePayload(SettingsValues{}, theme)), expected) << rawValue(theme);
    }
}

TEST(SceneCapture, writesTheStoredForms)
{
    SettingsValues v;
    v.masterIntensity = 0.1; // not a float: narrowed
    v.tint = {0.25f, 0.5f, 0.75f};
    v.ticker.selectedBandIndex = 2;
    // Four separate fields are captured as one colour of four components, with the opacity last.
    v.ticker.backgroundColorR = 0.1f;
    v.ticker.backgroundColorG = 0.2f;
    v.ticker.backgroundColorB = 0.3f;
    v.ticker.backgroundOpacity = 0.4f;
    v.net.shape = NetHoleShape::hexagon;
    v.liquidGlass.lensShape = LiquidGlassLensShape::roundedSquare;
    v.magnetic.filamentColor = {0.1f, 0.2f, 0.3f, 0.4f};
    v.garden.wateringCan.colorR = 0.5f;

    const auto ticker = captureScenePayload(v, Theme::ticker);
    EXPECT_EQ(ticker.numbers.at("masterIntensity"), 0.1f);
    EXPECT_EQ(ticker.colors.at("tint"), (std::vector<float>{0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(ticker.numbers.at("tickerSelectedBandIndex"), 2.0f);
    EXPECT_EQ(ticker.colors.at("tickerBackgroundColor"), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(captureScenePayload(v, Theme::net).strings.at("netShape"), "hexagon");
    EXPECT_EQ(captureScenePayload(v, Theme::liquidGlass).strings.at("liquidGlassLensShape"), "roundedSquare");
    EXPECT_EQ(captureScenePayload(v, Theme::magnetic).colors.at("magneticFilamentColor"),
              (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(captureScenePayload(v, Theme::garden).colors.at("gardenWateringCanColor"),
              (std::vector<float>{0.5f, 0.6078f, 0.6078f}));
}

TEST(SceneCapture, helixStrandKeysComeFromTheFirstInstance)
{
    SettingsValues v;
    HelixInstance second;
    second.radius = 0.9f;
    v.helix.instances.front().radius = 0.4f;
    v.helix.instances.front().strandColorG = 0.5f;
    v.helix.instances.push_back(second);
    // The second instance is selected and has another radius, yet the strand keys must still
    // describe the first: 0.4, not 0.9. The list text carries both instances.
    v.helix.selectedInstanceIndex = 1;
    const auto p = captureScenePayload(v, Theme::helix);
    EXPECT_EQ(p.numbers.at("helixRadius"), 0.4f);
    EXPECT_EQ(p.colors.at("helixStrandColor"), (std::vector<float>{0.38f, 0.5f, 0.98f}));
    EXPECT_EQ(p.numbers.at("helixSelectedInstanceIndex"), 1.0f);
    EXPECT_EQ(decodeHelixInstances(QString::fromStdString(p.strings.at("helixInstances"))).size(), 2u);

    // Without instances the strand keys take a default instance's values, and the list is written
    // with one such instance instead of staying empty.
    v.helix.instances.clear();
    const auto empty = captureScenePayload(v, Theme::helix);
    EXPECT_EQ(empty.numbers.at("helixRadius"), 0.3f);
    EXPECT_EQ(empty.colors.at("helixStrandColor"), (std::vector<float>{0.38f, 0.84f, 0.98f}));
    const auto restored = decodeHelixInstances(QString::fromStdString(empty.strings.at("helixInstances")));
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].radius, 0.3f);
    EXPECT_EQ(restored[0].positionX, 0.0f);
}

TEST(SceneCapture, anEmptyBandListIsCapturedAsOneFreshBand)
{
    SettingsValues v;
    v.ticker.bands.clear();
    const auto first = captureScenePayload(v, Theme::ticker).strings.at("tickerBands");
    const auto second = captureScenePayload(v, Theme::ticker).strings.at("tickerBands");
    const auto a = decodeTickerBands(QString::fromStdString(first));
    const auto b = decodeTickerBands(QString::fromStdString(second));
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].scrollSpeed, 42.0f);
    // Each capture makes its own band, so two captures of the same settings differ in its
    // identifier.
    EXPECT_NE(a[0].id, b[0].id);
}

// Every key written with a value unlike its default, captured, and applied
// onto fresh settings, captures again to the same payload: each key reads and
// writes the same field.
TEST(SceneApply, restoresEveryThemeItCaptured)
{
    SettingsValues changed;
    int n = 0;
    for (const PayloadKey* key : allPayloadKeys()) {
        ++n;
        const PayloadValue current = key->read(changed);
        // Starting from the current value means that a string whose rule is neither choice nor
        // text is written back unchanged.
        PayloadValue other = current;
        switch (key->map) {
        case PayloadMap::numbers:
            // Keys with a list count get 0, because apply clamps a selected index to its list and
            // a larger one might not come back. The others get a number of their own that a float
            // holds exactly: 3.5 if the third key is such a number.
            other = PayloadValue(std::in_place_index<0>, key->listCount ? 0.0f : 0.5f + float(n));
            break;
        case PayloadMap::bools: other = PayloadValue(std::in_place_index<1>, !std::get<bool>(current)); break;
        case PayloadMap::strings:
            // An invented text would be replaced on apply, so a choice gets its fallback text,
            // which comes back unchanged.
            if (key->rule == PayloadRule::choice)
                other = PayloadValue(std::in_place_index<2>,
                                     QString::fromLatin1(key->fallback.data(), qsizetype(key->fallback.size())));
            else if (key->rule == PayloadRule::text)
                other = PayloadValue(std::in_place_index<2>, QStringLiteral("text %1").arg(n));
            break;
        case PayloadMap::colors: {
            // The component count is kept, since apply ignores a colour that is too short.
            // Neighbouring components differ, so swapped fields show: for n = 5 they are about
            // 0.05, 0.06 and 0.07.
            std::vector<float> c(std::get<std::vector<float>>(current).size(), 0.0f);
            for (std::size_t i = 0; i < c.size(); ++i)
                c[i] = 0.01f * float(n + int(i));
            other = PayloadValue(std::in_place_index<3>, c);
            break;
        }
        }
        // A key can need several steps, as the watering can's colour does with one each for red,
        // green and blue; each step receives the complete value.
        for (const PayloadWrite& step : key->writeSteps())
            step.write(changed, other);
    }
    for (Theme theme : allCases<Theme>()) {
        const ScenePayload captured = captureScenePayload(changed, theme);
        const SettingsValues restored = applied(captured, theme);
        // Payloads are compared rather than settings, because `restored` holds defaults in the
        // other themes' fields while `changed` does not.
        const ScenePayload again = captureScenePayload(restored, theme);
        EXPECT_EQ(again.numbers, captured.numbers) << rawValue(theme);
        EXPECT_EQ(again.bools, captured.bools) << rawValue(theme);
        EXPECT_EQ(again.colors, captured.colors) << rawValue(theme);
        EXPECT_EQ(again.strings, captured.strings) << rawValue(theme);
    }
}

TEST(SceneApply, emptyMapsRewriteTheCurrentValuesAndLeaveTheTintAlone)
{
    SettingsValues start;
    start.masterIntensity = 0.1;
    start.tint = {0.2f, 0.3f, 0.4f};
    start.contour.damping = 9.0f;
    SettingsValuesWriter writer(start);
    applyScenePayloadKeys(payloadOf(Theme::contour), Theme::contour, writer);
    EXPECT_EQ(writer.values().masterIntensity, double(0.1f)); // rounded to 32-bit precision
    EXPECT_EQ(writer.values().tint, start.tint);
    EXPECT_EQ(writer.values().contour.damping, 9.0f);
    // An absent key still causes a write of the current value, which is why contour appears four
    // times, once per key. The tint is the exception and must not appear.
    const std::vector<SettingsProperty> expected = {
        SettingsProperty::masterIntensity, SettingsProperty::lineBrightness, SettingsProperty::autoPilotEnabled,
        SettingsProperty::autoPilotSpeed,  SettingsProperty::contour,        SettingsProperty::contour,
        SettingsProperty::contour,         SettingsProperty::contour};
    EXPECT_EQ(writer.writes(), expected);
}

TEST(SceneApply, selectedIndicesAreTruncatedAndClampedToTheirLists)
{
    struct Case {
        float given;
        std::int64_t expected;
    };
    // The fraction is cut off and the result held to 0..2 for three bands: 7 gives 2, 1.9 gives 1,
    // -0.5 gives 0. NaN and 1e30 must be dealt with before the conversion, because C++ leaves
    // converting a float that the integer type cannot hold undefined.
    for (const Case c : {Case{7.0f, 2}, Case{-2.0f, 0}, Case{1.9f, 1}, Case{-0.5f, 0}, Case{1e30f, 2},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        ScenePayload p = payloadOf(Theme::ticker);
        p.numbers["tickerSelectedBandIndex"] = c.given;
        p.strings["tickerBands"] = encodeTickerBands(defaultTickerBands()).toStdString();
        EXPECT_EQ(applied(p, Theme::ticker).ticker.selectedBandIndex, c.expected) << c.given;
    }

    // Without a garden list the index is clamped against the current one.
    SettingsValues twoPlants;
    twoPlants.garden.instances.resize(2);
    ScenePayload garden = payloadOf(Theme::garden);
    garden.numbers["gardenSelectedInstanceIndex"] = 5.0f;
    // With two plants the last valid index is 1, so 5 becomes 1.
    const SettingsValues g = applied(garden, Theme::garden, twoPlants);
    EXPECT_EQ(g.garden.instances.size(), 2u);
    EXPECT_EQ(g.garden.selectedInstanceIndex, 1);
}

TEST(SceneApply, bandsFallBackToTheDefaultsWhenMissingOrUnreadable)
{
    // A single band with its own text shows that the current list is replaced by the defaults and
    // not kept.
    SettingsValues oneBand;
    oneBand.ticker.bands.resize(1);
    oneBand.ticker.bands[0].content = QStringLiteral("mine");
    // The cast gives the entries one type; a bare nullptr would stop the list's type from being
    // deduced. The last text is valid JSON with a wrong field type, and that rejects the list as a
    // whole.
    for (const char* text : {static_cast<const char*>(nullptr), "[]", "{}", "", "[{\"scrollSpeed\": \"fast\"}]"}) {
        ScenePayload p = payloadOf(Theme::ticker);
        if (text)
            p.strings["tickerBands"] = text;
        const auto bands = applied(p, Theme::ticker, oneBand).ticker.bands;
        ASSERT_EQ(bands.size(), 3u) << (text ? text : "(absent)");
        EXPECT_EQ(bands[2].fontName, QStringLiteral("Menlo"));
    }
}

TEST(SceneApply, coloursNeedTheirComponentCount)
{
    SettingsValues start;
    start.tint = {0.2f, 0.3f, 0.4f};
    ScenePayload p = payloadOf(Theme::ticker);
    // Each colour is one component short: the tint needs three, the ticker background four.
    // Neither is applied in part.
    p.colors["tint"] = {0.9f, 0.8f};
    p.colors["tickerBackgroundColor"] = {0.5f, 0.5f, 0.5f};
    SettingsValuesWriter writer(start);
    applyScenePayloadKeys(p, Theme::ticker, writer);
    EXPECT_EQ(writer.values().tint, start.tint);
    EXPECT_EQ(writer.values().ticker.backgroundColorR, 0.02f);
    for (SettingsProperty written : writer.writes())
        EXPECT_NE(written, SettingsProperty::tint);

    // Surplus components are ignored: the tint uses the first three and the background the first
    // four, so its opacity is 0.4 and not 0.5.
    p.colors["tint"] = {0.9f, 0.8f, 0.7f, 0.1f};
    p.colors["tickerBackgroundColor"] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    const SettingsValues v = applied(p, Theme::ticker, start);
    EXPECT_EQ(v.tint, (RGBColor{0.9f, 0.8f, 0.7f}));
    EXPECT_EQ(v.ticker.backgroundOpacity, 0.4f);
}

TEST(SceneApply, unknownChoiceTextsTakeTheirFallbacks)
{
    struct Case {
        Theme theme;
        const char* key;
        const char* text;
    };
    // None of these texts names a case of its type; capitals matter, so "Emoji" does not select
    // GlyphItemSource::emoji.
    const Case cases[] = {{Theme::net, "netShape", "circle"},
                          {Theme::video, "videoQualityPreset", ""},
                          {Theme::glyphs, "glyphItemSource", "Emoji"}};
    // The start values differ from the fallbacks, so falling back can be told from keeping the
    // current value.
    SettingsValues start;
    start.net.shape = NetHoleShape::triangle;
    start.video.qualityPreset = VideoQualityPreset::ultra;
    start.glyphItemSource = GlyphItemSource::letter;
    for (const Case& c : cases) {
        ScenePayload p = payloadOf(c.theme);
        p.strings[c.key] = c.text;
        const SettingsValues v = applied(p, c.theme, start);
        if (c.theme == Theme::net) {
            EXPECT_EQ(v.net.shape, NetHoleShape::spider); // the last case, not the field's initial square
        } else if (c.theme == Theme::video) {
            EXPECT_EQ(v.video.qualityPreset, VideoQualityPreset::balanced);
        } else {
            EXPECT_EQ(v.glyphItemSource, GlyphItemSource::sfSymbol);
        }
    }
    // Absent, the current case stays.
    EXPECT_EQ(applied(payloadOf(Theme::net), Theme::net, start).net.shape, NetHoleShape::triangle);
}

TEST(SceneApply, helixWithoutItsListKeepsOneInstanceWithTheStrandValues)
{
    SettingsValues three;
    three.helix.instances.resize(3);
    three.helix.instances[0].positionX = 0.25f;
    three.helix.instances[0].pitch = 4.0f;
    three.helix.selectedInstanceIndex = 2;

    ScenePayload p = payloadOf(Theme::helix);
    p.numbers["helixRadius"] = 0.5f;
    // Two components are too few, so the strand colour counts as absent and red stays at 0.38.
    p.colors["helixStrandColor"] = {0.1f, 0.2f};
    SettingsValuesWriter writer(three);
    applyScenePayloadKeys(p, Theme::helix, writer);
    const auto& h = writer.values().helix;
    // The three instances shrink to the first one, which takes the given radius and keeps its
    // other values. The selection of 2 then has to drop to 0, the only valid index.
    ASSERT_EQ(h.instances.size(), 1u);
    EXPECT_EQ(h.instances[0].radius, 0.5f);
    EXPECT_EQ(h.instances[0].positionX, 0.25f);
    EXPECT_EQ(h.instances[0].pitch, 4.0f);
    EXPECT_EQ(h.instances[0].strandColorR, 0.38f);
    EXPECT_EQ(h.selectedInstanceIndex, 0);

    // With the list present the strand keys are not read.
    p.strings["helixInstances"] = encodeHelixInstances({HelixInstance{}, HelixInstance{}}).toStdString();
    const auto listed = applied(p, Theme::helix, three).helix;
    ASSERT_EQ(listed.instances.size(), 2u);
    // helixRadius is still 0.5 in this payload; 0.3 shows that the value came from the list.
    EXPECT_EQ(listed.instances[0].radius, 0.3f);

    // From an empty list: one default instance.
    SettingsValues none;
    none.helix.instances.clear();
    const auto rebuilt = applied(payloadOf(Theme::helix), Theme::helix, none).helix;
    ASSERT_EQ(rebuilt.instances.size(), 1u);
    EXPECT_EQ(rebuilt.instances[0].wobble, 0.03f);
}

TEST(SceneApply, storeColoursFollowTheirRecords)
{
    ScenePayload magnetic = payloadOf(Theme::magnetic);
    magnetic.colors["magneticFilamentColor"] = {0.2f, 0.4f, 0.6f, 0.5f};
    SettingsValuesWriter writer;
    applyScenePayloadKeys(magnetic, Theme::magnetic, writer);
    EXPECT_EQ(writer.values().magnetic.filamentColor, (RGBAColor{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(writer.values().magneticFilamentColor, (RGBColor{0.2f, 0.4f, 0.6f}));
    // The record is written before the picker colour that follows it; the last two log entries pin
    // that order.
    EXPECT_EQ(writer.writes().back(), SettingsProperty::magneticFilamentColor);
    EXPECT_EQ(writer.writes()[writer.writes().size() - 2], SettingsProperty::magnetic);

    magnetic.colors["magneticFilamentColor"] = {0.2f, 0.4f, 0.6f};
    // Alpha is optional for this colour and becomes 1 when absent, whereas the ticker background
    // with three components is refused.
    EXPECT_EQ(applied(magnetic, Theme::magnetic).magnetic.filamentColor, (RGBAColor{0.2f, 0.4f, 0.6f, 1.0f}));

    ScenePayload garden = payloadOf(Theme::garden);
    garden.colors["gardenWateringCanColor"] = {0.1f, 0.2f, 0.3f};
    garden.colors["gardenVaseColor"] = {0.4f, 0.5f, 0.6f};
    SettingsValuesWriter gardenWriter;
    applyScenePayloadKeys(garden, Theme::garden, gardenWriter);
    EXPECT_EQ(gardenWriter.values().gardenVaseColor, (RGBColor{0.4f, 0.5f, 0.6f}));
    EXPECT_EQ(gardenWriter.values().garden.wateringCan.colorB, 0.3f);
    const auto& w = gardenWriter.writes();
    // The comparison below steps back three entries from the end, so a shorter log has to stop the
    // test first.
    ASSERT_GE(w.size(), 3u);
    EXPECT_EQ(std::vector<SettingsProperty>(w.end() - 3, w.end()),
              std::vector<SettingsProperty>(3, SettingsProperty::garden)); // red, green, blue
}

TEST(SceneApply, valuesInAnotherMapOrNotFiniteCountAsAbsent)
{
    SettingsValues start;
    start.pulse.glow = 0.9f;
    start.pulse.fill = 0.8f;
    start.net.color = {0.1f, 0.1f, 0.1f};
    ScenePayload p = payloadOf(Theme::pulse);
    // The key is right but sits in the strings map, so its text is not converted and the glow
    // keeps 0.9.
    p.strings["pulseGlow"] = "2.0";
    p.numbers["pulseFill"] = std::numeric_limits<float>::infinity();
    p.numbers["netDensity"] = 0.2f; // another theme's key
    const SettingsValues v = applied(p, Theme::pulse, start);
    EXPECT_EQ(v.pulse.glow, 0.9f);
    EXPECT_EQ(v.pulse.fill, 0.8f);
    EXPECT_EQ(v.net.density, 0.91f);

    ScenePayload net = payloadOf(Theme::net);
    // One NaN component discards the complete colour; the two finite ones are not applied.
    net.colors["netColor"] = {0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f};
    EXPECT_EQ(applied(net, Theme::net, start).net.color, start.net.color);
}

TEST(SceneApply, gardenInstancesStayWhenTheSceneHasNone)
{
    SettingsValues start;
    // A missing garden list leaves the current plants in place, unlike the ticker's bands, which
    // go back to their defaults.
    start.garden.instances[0].setPlant(GardenPlantStyle::tofu);
    const auto kept = applied(payloadOf(Theme::garden), Theme::garden, start).garden.instances;
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].plant(), GardenPlantStyle::tofu);
}

} // namespace
} // namespace halcyonite
