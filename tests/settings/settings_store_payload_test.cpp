// The store's configuration as a scene payload: every theme survives
// capture → JSON → apply and a restart, a damaged stored payload gives way
// to the saved theme, and a damaged scene cannot stop later saves.

#include "settings/StoreFixture.h"
#include "settings/ThemeSettings.h"

#include "settings/ScenePayloadCapture.h"
#include "support/CapturedStandardError.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace halcyonite::testing {
namespace {

using SettingsStorePayloadTest = StoreFixture;

// NaN compares unequal even to itself, so a check that a NaN was refused compares with the value
// held before, not with this constant.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// A store over its own fresh user defaults, beside the fixture's.
struct FreshStore {
    // The order of the two fields matters: members are built in the order they are declared, so
    // the defaults exist before the store reads them, and the store is destroyed first. Swapping
    // them would hand the store an object not yet built.
    explicit FreshStore(const std::filesystem::path& file) : defaults(file), store(defaults) {}
    platform::SettingsFile defaults;
    SettingsStore store;
};

// Sends a payload out as JSON text and back, so the scene a test then applies holds what a reader
// of that text gets, not the values still in memory. The error text is built only when its check
// fails, because gtest evaluates the streamed part only then.
ScenePayload throughJson(const ScenePayload& payload)
{
    const auto json = encodeScenePayload(payload);
    EXPECT_TRUE(json) << json.error().describe();
    const auto decoded = decodeScenePayload(*json);
    EXPECT_TRUE(decoded) << decoded.error().describe();
    return *decoded;
}

// Guards the round trip against passing for nothing. A key still at its default in the source
// would match in a fresh store even if the payload had lost it, so each payload key of the theme,
// read through its table entry, must differ from a default-built SettingsValues.
void expectEveryKeyMovedOff(Theme theme, const SettingsValues& v)
{
    const SettingsValues defaults;
    for (const PayloadKey& key : themePayloadKeys(theme))
        EXPECT_NE(key.read(v), key.read(defaults)) << key.key << " kept its default: the round trip would not show it";
}

// The source store goes through all the themes in turn, while the receiving store is new for each
// one. Three groups are then compared on their own: the scene's theme with the source, the other
// themes with the state before, and the application settings with the state before.
TEST_F(SettingsStorePayloadTest, everyThemeSurvivesCaptureJsonAndApplyIntoAFreshStore)
{
    SettingsStore& source = launch();
    for (Theme theme : allCases<Theme>()) {
        SCOPED_TRACE(rawValue(theme));
        // The free captureScenePayload turns plain values into a payload without a store. Applying
        // it is a quick way to bring the source to non-default settings for this theme; the scene
        // under test is captured from the store itself further down.
        source.applyScenePayload(halcyonite::captureScenePayload(differentSettings(theme), theme));
        ASSERT_EQ(source.theme(), theme);
        expectEveryKeyMovedOff(theme, source.values());

        const ScenePayload scene = throughJson(source.captureScenePayload(theme));

        // The file name carries the theme, as in "fresh-smoke.plist", so a target does not start
        // from the payload an earlier round left behind.
        FreshStore fresh(defaultsFile().parent_path() / ("fresh-" + std::string(rawValue(theme)) + ".plist"));
        SettingsStore& target = fresh.store;
        // Application-level settings a scene must leave alone.
        target.setIsEnabled(false);
        target.setFrameRateLimit(FrameRateLimit::fps30);
        // Displays must be reported before they can be switched: setDisplayEnabled ignores an
        // unknown display, so without this line the next one would change nothing and the check of
        // the application settings would say less.
        target.updateActiveDisplays({3, 4});
        target.setDisplayEnabled(false, 4);
        target.setTaskbarIconStyle(TaskbarIconStyle::classic);
        // Taken after the application settings are changed and before the scene arrives, so
        // whatever differs from it later was changed by the scene.
        const SettingsValues before = target.values();
        const ApplicationSettings application = ApplicationSettings::of(target);

        target.applyScenePayload(scene);

        EXPECT_EQ(target.theme(), theme);
        EXPECT_TRUE(sameThemeSettings(theme, target.values(), source.values()));
        EXPECT_EQ(SharedControls::of(target.values()), SharedControls::of(source.values()));
        // A scene carries one theme's keys. The records of the remaining themes must equal what
        // the target held before, not what the source holds, because the source has by then been
        // moved off its defaults for earlier themes too.
        for (Theme other : allCases<Theme>()) {
            if (other != theme) {
                EXPECT_TRUE(sameThemeSettings(other, target.values(), before)) << "changed: " << rawValue(other);
            }
        }
        EXPECT_EQ(ApplicationSettings::of(target), application);
        // The engine sees the whole applied configuration.
        EXPECT_EQ(target.latestSnapshot()->theme, theme);
        // The store keeps the intensity as a double and the snapshot as a float, so the expected
        // value is narrowed before the exact comparison.
        EXPECT_EQ(target.latestSnapshot()->masterIntensity, float(source.masterIntensity()));
    }
}

TEST_F(SettingsStorePayloadTest, everyThemeComesBackAfterARestart)
{
    // The settings file is not removed between rounds. From the second theme on, the first
    // relaunch() comes up with the previous theme's payload, and the applied scene has to replace
    // it.
    for (Theme theme : allCases<Theme>()) {
        SCOPED_TRACE(rawValue(theme));
        SettingsStore& s = relaunch();
        s.applyScenePayload(halcyonite::captureScenePayload(differentSettings(theme), theme));
        // A copy by value, so the comparison does not depend on what the relaunch does to the
        // store behind s.
        const SettingsValues kept = s.values();
        // The stored theme key is irrelevant once a payload is restored.
        defaults().setString("selected_theme_raw_value", theme == Theme::net ? "pulse" : "net");

        SettingsStore& again = relaunch();
        EXPECT_EQ(again.theme(), theme);
        EXPECT_TRUE(sameThemeSettings(theme, again.values(), kept));
        EXPECT_EQ(SharedControls::of(again.values()), SharedControls::of(kept));
        // The restored controls are the restored theme's memory.
        const ThemeControlValues remembered = again.rememberedControls(theme);
        EXPECT_EQ(remembered.masterIntensity, float(kept.masterIntensity));
        EXPECT_EQ(remembered.tint, kept.tint);
        EXPECT_EQ(again.rememberedAutoPilotSpeed(theme), float(kept.autoPilotSpeed));
        EXPECT_EQ(again.rememberedAutoPilotEnabled(theme), kept.autoPilotEnabled);
    }
}

TEST_F(SettingsStorePayloadTest, onlyTheCurrentThemeIsKeptAcrossARestart)
{
    // Smoke is given non-default settings and then left for pulse. The runtime payload describes
    // the current theme, so the last write before the restart holds pulse's record and nothing of
    // smoke's.
    SettingsStore& s = launch();
    s.applyScenePayload(halcyonite::captureScenePayload(differentSettings(Theme::smoke), Theme::smoke));
    s.setTheme(Theme::pulse);
    PulseParameters pulse = s.pulse();
    // 0.125 is a power of two and exact as a float, so the comparison after the restart needs no
    // tolerance.
    pulse.density = 0.125f;
    s.setPulse(pulse);

    SettingsStore& again = relaunch();
    EXPECT_EQ(again.theme(), Theme::pulse);
    EXPECT_EQ(again.pulse().density, 0.125f);
    EXPECT_TRUE(again.smoke() == SmokeParameters{}) << "smoke was not current: back at its defaults";
    EXPECT_EQ(again.rememberedControls(Theme::smoke), ThemeControlValues::defaults(Theme::smoke));
}

// What a runtime payload of which nothing can be used does at start-up: the
// theme saved under "selected_theme_raw_value" is used instead, and the
// damaged value is replaced.
struct DamagedPayloadCase {
    const char* name;
    // Writes the damaged value into the defaults before the store is launched. It is a function
    // and not a string because one case stores a value of another kind.
    std::function<void(platform::SettingsFile&)> store;
};

void storeText(platform::SettingsFile& d, const std::string& json)
{
    // The bytes go in as data, the kind the store keeps its payload in. A text under the same key
    // is a damage of its own, which the last case below makes with setString.
    d.setData("runtime_scene_payload_v1", platform::PropertyList::Data(json.begin(), json.end()));
}

TEST_F(SettingsStorePayloadTest, anUnusablePayloadFallsBackToTheSavedThemeAndIsReplaced)
{
    const std::vector<DamagedPayloadCase> cases{
        {"not JSON", [](auto& d) { storeText(d, "{\"themeRawValue\":\"smoke\",\"numb"); }},
        {"not an object", [](auto& d) { storeText(d, R"(["smoke"])"); }},
        {"no theme name", [](auto& d) { storeText(d, R"({"numbers":{"smokeDensity":0.5}})"); }},
        {"a theme name that is no text", [](auto& d) { storeText(d, R"({"themeRawValue":7,"numbers":{}})"); }},
        {"text instead of data", [](auto& d) { d.setString("runtime_scene_payload_v1", "{}"); }},
    };
    for (const DamagedPayloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the running store is ended, its file removed, and the new keys seeded
        // before launch(), since stored keys are read at start-up. A payload left from the
        // previous case would otherwise be restored and hide the damage.
        quit();
        std::filesystem::remove(defaultsFile());
        c.store(defaults());
        // Neon tells the possible outcomes apart: contour is what a start without a saved theme
        // gives, and smoke is what the damaged payloads name. Neon can come from this key alone.
        defaults().setString("selected_theme_raw_value", "neon");
        SettingsStore& s = launch();
        EXPECT_EQ(s.theme(), Theme::neon);
        // The stored default is a float widened to double, about 1.79999995, so a comparison with
        // the double 1.8 would fail.
        EXPECT_EQ(s.lineBrightness(), double(1.8f)) << "neon's own controls";
        EXPECT_TRUE(s.smoke() == SmokeParameters{});
        // Start-up ends by keeping the configuration it came up with.
        const auto data = defaults().dataValue("runtime_scene_payload_v1");
        ASSERT_TRUE(data);
        // The view points into the bytes held by data, which must stay alive until the decoder
        // returns.
        const auto stored =
            decodeScenePayload(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
        ASSERT_TRUE(stored);
        // Decoding alone would not be enough here: the name shows that the replacement describes
        // the theme start-up fell back to.
        EXPECT_EQ(stored->themeRawValue, "neon");
    }
}

// A payload the strict decoder refuses still holds the user's configuration:
// its text is kept beside the settings file, one log line says where (naming
// what was skipped, never a value), and every member of the right kind is
// applied.
TEST_F(SettingsStorePayloadTest, aPayloadFailingTheStrictDecodeIsKeptAsideAndAppliedMemberByMember)
{
    struct Case {
        const char* name;
        std::string json;
        // The names the log line must contain. A single unusable member appears with its map, as
        // in "numbers.smokeDensity"; a map that is missing or of the wrong kind appears by its own
        // name, as in "bools".
        std::vector<std::string> skipped;
    };
    // In each case smokeGlow is 0.25 and readable, so the same checks serve all three. The number
    // 1e39 is valid JSON but exceeds the largest float, about 3.4e38, and is skipped like a member
    // of the wrong kind.
    const std::vector<Case> cases{
        {"a member of the wrong kind",
         R"({"themeRawValue":"smoke","numbers":{"smokeDensity":"secret text","smokeGlow":0.25},"bools":{},"strings":{},"colors":{}})",
         {"numbers.smokeDensity"}},
        {"a number beyond a float",
         R"({"themeRawValue":"smoke","numbers":{"smokeDensity":1e39,"smokeGlow":0.25},"bools":{},"strings":{},"colors":{}})",
         {"numbers.smokeDensity"}},
        {"a map missing and one of the wrong kind",
         R"({"themeRawValue":"smoke","numbers":{"smokeGlow":0.25},"bools":[],"strings":{}})",
         {"bools", "colors"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quit();
        // Files set aside by earlier cases are cleared first, because the check below expects
        // exactly one and takes it as this case's copy.
        for (const auto& entry : std::filesystem::directory_iterator(defaultsFile().parent_path()))
            if (entry.path().filename().string().starts_with("runtime_scene_payload_v1.unreadable-"))
                std::filesystem::remove(entry.path());
        std::filesystem::remove(defaultsFile());
        storeText(defaults(), c.json);
        // Here the payload does name a theme that can be used, so smoke must win. Coming up with
        // neon would mean the whole payload had been thrown away.
        defaults().setString("selected_theme_raw_value", "neon");

        // The capture starts after the seeding and ends right after launch(), so the lines
        // searched below are those of start-up.
        test::CapturedStandardError log;
        SettingsStore& s = launch();
        const std::string lines = log.finish();

        EXPECT_EQ(s.theme(), Theme::smoke);
        EXPECT_EQ(s.smoke().glow, 0.25f) << "the readable member is applied";
        EXPECT_EQ(s.smoke().density, SmokeParameters{}.density) << "the unreadable one keeps its default";

        std::vector<std::filesystem::path> asides;
        for (const auto& entry : std::filesystem::directory_iterator(defaultsFile().parent_path()))
            if (entry.path().filename().string().starts_with("runtime_scene_payload_v1.unreadable-"))
                asides.push_back(entry.path());
        // An ASSERT, because the lines after it index the first entry.
        ASSERT_EQ(asides.size(), 1u);
        std::ifstream in(asides[0], std::ios::binary);
        // Read in binary and compared whole, so the copy must match the stored text byte for byte,
        // the unusable member included.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.json);

        EXPECT_NE(lines.find("runtime_scene_payload_v1"), std::string::npos) << lines;
        EXPECT_NE(lines.find(asides[0].string()), std::string::npos) << lines;
        for (const std::string& skipped : c.skipped)
            EXPECT_NE(lines.find(skipped), std::string::npos) << lines;
        EXPECT_EQ(lines.find("secret text"), std::string::npos) << "no value is logged";

        // What start-up keeps is the configuration it applied.
        const auto data = defaults().dataValue("runtime_scene_payload_v1");
        ASSERT_TRUE(data);
        const auto stored =
            decodeScenePayload(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
        // The payload that failed the strict decode has been replaced by one that passes it, so
        // the next start takes the ordinary path.
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->themeRawValue, "smoke");
        EXPECT_EQ(stored->numbers.at("smokeGlow"), 0.25f);
    }
}

TEST_F(SettingsStorePayloadTest, aPayloadNamingNoThemeIsRestoredAsNothing)
{
    // This payload decodes without error; the capital letter alone keeps it from naming a theme.
    // It is therefore not treated like the damaged ones above, which fall back to the saved theme.
    storeText(defaults(),
              R"({"themeRawValue":"Weather","numbers":{"masterIntensity":0.9},"bools":{},"strings":{},"colors":{}})");
    defaults().setString("selected_theme_raw_value", "neon");
    SettingsStore& s = launch();
    EXPECT_EQ(s.theme(), Theme::contour) << "a payload was found, so the saved theme is not read";
    // The exact 0.35 tells more than that 0.9 was ignored. Applying even an empty scene passes the
    // shared controls through float, which would leave about 0.349999994 here.
    EXPECT_EQ(s.masterIntensity(), 0.35) << "nothing was applied, not even rounded";
}

TEST_F(SettingsStorePayloadTest, aDamagedSceneValueIsRefusedAndLaterChangesAreStillKept)
{
    SettingsStore& s = launch();
    ContourParameters contour = s.contour();
    // Density and width are moved off their defaults first, so a refused value can be seen to keep
    // the current setting rather than reset it. Damping stays at its default on purpose.
    contour.lineDensity = 0.5f;
    contour.lineWidth = 1.5f;
    s.setContour(contour);

    // A scene file (a property list, where any double can stand) with values
    // no JSON can hold.
    ScenePayload scene;
    scene.themeRawValue = "contour";
    scene.numbers = {
        {"contourLineDensity", nan}, {"contourDamping", inf}, {"contourLineWidth", 0.75f}, {"masterIntensity", -inf}};
    // One bad component refuses the whole colour. Had the good parts been taken, red and blue
    // would be 0.5 in the white expected below.
    scene.colors = {{"tint", {0.5f, nan, 0.5f}}};
    QSignalSpy persisted(&s, &SettingsStore::runtimeStatePersisted);
    s.applyScenePayload(scene);

    EXPECT_EQ(s.contour().lineDensity, 0.5f) << "NaN counts as absent";
    EXPECT_EQ(s.contour().damping, ContourParameters{}.damping);
    EXPECT_EQ(s.contour().lineWidth, 0.75f);
    EXPECT_TRUE(std::isfinite(s.masterIntensity()));
    EXPECT_EQ(s.tint(), (RGBColor{1.0f, 1.0f, 1.0f}));
    // A record holding NaN cannot be written at all, as the next test shows, so a write here means
    // that none of the bad values reached the store.
    EXPECT_GT(persisted.count(), 0) << "every step of the scene was kept";

    contour = s.contour();
    contour.cursorForce = 2.25f;
    s.setContour(contour);
    // The whole text is compared, so an extra or missing key fails too. Floats are expected as
    // short decimals: damping as 3.6, not as 3.5999999046325684, the same float widened to double.
    EXPECT_EQ(storedPayloadSeenByPython(),
              R"({"bools":{"autoPilotEnabled":false},"colors":{"tint":[1.0,1.0,1.0]},"numbers":{"autoPilotSpeed":0.5,)"
              R"("contourCursorForce":2.25,"contourDamping":3.6,"contourLineDensity":0.5,)"
              R"("contourLineWidth":0.75,"lineBrightness":2.0,"masterIntensity":0.35},)"
              R"("strings":{},"themeRawValue":"contour"})");
}

TEST_F(SettingsStorePayloadTest, aValueThatCannotBeWrittenLeavesTheStoredPayloadAsItWas)
{
    SettingsStore& s = launch();
    ContourParameters contour = s.contour();
    contour.lineDensity = 0.25f;
    s.setContour(contour);
    // The last good payload as text, the baseline which the failed write below must leave
    // untouched.
    const std::string kept = storedPayloadSeenByPython();

    QSignalSpy persisted(&s, &SettingsStore::runtimeStatePersisted);
    contour.lineWidth = nan; // a panel bug or a damaged value
    // Unlike a scene, the typed setter takes the record as it is, so the NaN does enter the store.
    // It is the write to the defaults that does not happen, hence no signal and the old text.
    s.setContour(contour);
    EXPECT_EQ(persisted.count(), 0);
    EXPECT_EQ(storedPayloadSeenByPython(), kept);

    contour.lineWidth = 1.25f;
    s.setContour(contour);
    // One finite change is enough to resume saving; the earlier failure leaves no lasting block.
    EXPECT_EQ(persisted.count(), 1);
    EXPECT_NE(storedPayloadSeenByPython().find("\"contourLineWidth\":1.25"), std::string::npos);
}

TEST_F(SettingsStorePayloadTest, aGardenWithItsPlantsHeldStillIsNotKeptUntilTheyMoveAgain)
{
    SettingsStore& s = launch();
    s.setTheme(Theme::garden);
    // Both spies are set up after the theme switch, so their counts start from the garden already
    // selected.
    QSignalSpy persisted(&s, &SettingsStore::runtimeStatePersisted);
    QSignalSpy rebuilt(&s, &SettingsStore::snapshotRebuilt);

    GardenParameters garden = s.garden();
    garden.suppressPlantAnimations = true;
    s.setGarden(garden);
    // The breeze is changed while the plants are held still. The value reaches the engine but not
    // the stored payload, and the release below has to save it along with the flag.
    garden.breezePower = 0.25f;
    s.setGarden(garden);
    EXPECT_EQ(persisted.count(), 0);
    EXPECT_EQ(rebuilt.count(), 2) << "the engine still sees each change";
    EXPECT_EQ(s.latestSnapshot()->garden.breezePower, 0.25f);

    garden.suppressPlantAnimations = false;
    s.setGarden(garden);
    EXPECT_EQ(persisted.count(), 1);
    EXPECT_NE(storedPayloadSeenByPython().find("\"gardenBreezePower\":0.25"), std::string::npos);

    // Outside the garden the flag changes nothing.
    garden.suppressPlantAnimations = true;
    // The flag is left set when the theme changes, so the last check proves that it is the current
    // theme, not the flag alone, that holds saving back.
    s.setGarden(garden);
    s.setTheme(Theme::pulse);
    // Clears what the garden write and the theme switch may have counted, so that the single
    // signal expected below belongs to setPulse.
    persisted.clear();
    s.setPulse(s.pulse());
    EXPECT_EQ(persisted.count(), 1);
}

TEST_F(SettingsStorePayloadTest, aPayloadNamingNoThemeChangesNothing)
{
    SettingsStore& s = launch();
    s.setTheme(Theme::neon);
    const SettingsValues before = s.values();
    QSignalSpy rebuilt(&s, &SettingsStore::snapshotRebuilt);
    QSignalSpy themeChanged(&s, &SettingsStore::themeChanged);
    // A capital letter or a trailing blank is enough to miss: names are matched exactly, without
    // trimming or folding case.
    for (const char* name : {"Weather", "", "weather "}) {
        // The rest of the payload is a usable weather configuration with non-default values. If
        // the name were accepted after all, the settings compared below would show it.
        ScenePayload p = halcyonite::captureScenePayload(differentSettings(Theme::weather), Theme::weather);
        p.themeRawValue = name;
        s.applyScenePayload(p);
    }
    // A setter notifies even when the value stays the same, so zero signals mean the store did not
    // get as far as selecting a theme.
    EXPECT_EQ(rebuilt.count(), 0);
    EXPECT_EQ(themeChanged.count(), 0);
    for (Theme theme : allCases<Theme>())
        EXPECT_TRUE(sameThemeSettings(theme, s.values(), before));
    EXPECT_EQ(SharedControls::of(s.values()), SharedControls::of(before));
}

TEST_F(SettingsStorePayloadTest, anEmptySceneRoundsTheSharedControlsAndKeepsTheRest)
{
    SettingsStore& s = launch();
    // Values such as 0.1 have no exact float form. The scene selects its theme first, which
    // reloads the controls from the float memory, so 0.1 comes back as about 0.1000000015. The
    // tint already consists of floats and returns unchanged.
    s.setMasterIntensity(0.1);
    s.setLineBrightness(0.3);
    s.setAutoPilotSpeed(0.7);
    s.setTint({0.2f, 0.4f, 0.6f});
    ContourParameters contour = s.contour();
    contour.damping = 1.5f;
    s.setContour(contour);
    QSignalSpy tintChanged(&s, &SettingsStore::tintChanged);

    ScenePayload empty;
    empty.themeRawValue = "contour";
    s.applyScenePayload(empty);
    EXPECT_EQ(s.masterIntensity(), double(0.1f));
    EXPECT_EQ(s.lineBrightness(), double(0.3f));
    EXPECT_EQ(s.autoPilotSpeed(), double(0.7f));
    EXPECT_EQ(s.tint(), (RGBColor{0.2f, 0.4f, 0.6f}));
    EXPECT_EQ(tintChanged.count(), 1) << "only the theme switch wrote the tint; the absent key did not";
    EXPECT_EQ(s.contour().damping, 1.5f);
}

TEST_F(SettingsStorePayloadTest, aSceneOfAnotherThemeRemembersTheOutgoingControlsAndBecomesTheNewMemory)
{
    SettingsStore& s = launch();
    s.setTheme(Theme::space);
    s.setMasterIntensity(0.5);
    ScenePayload scene = halcyonite::captureScenePayload(differentSettings(Theme::neon), Theme::neon);
    scene.numbers["masterIntensity"] = 0.625f;
    scene.numbers["lineBrightness"] = 1.75f;
    // The fourth component is surplus: a tint has three, and the expected memory below holds the
    // first three without it.
    scene.colors["tint"] = {0.25f, 0.5f, 0.75f, 0.1f};
    // Neon needs its autopilot, so this false must not get through, neither to the live setting
    // nor by failing the rest of the scene.
    scene.bools["autoPilotEnabled"] = false;
    s.applyScenePayload(scene);

    EXPECT_EQ(s.rememberedControls(Theme::space).masterIntensity, 0.5f);
    EXPECT_EQ(s.rememberedControls(Theme::neon), (ThemeControlValues{0.625f, 1.75f, {0.25f, 0.5f, 0.75f}, true}));
    EXPECT_TRUE(s.autoPilotEnabled()) << "neon cannot run without its autopilot";
    // Going back and forth proves that both memories are really used: space returns with the 0.5
    // it was left with, and neon with the scene's 0.625 instead of its own default.
    s.setTheme(Theme::space);
    EXPECT_EQ(s.masterIntensity(), 0.5);
    s.setTheme(Theme::neon);
    EXPECT_EQ(s.masterIntensity(), 0.625);
}

} // namespace
} // namespace halcyonite::testing

namespace halcyonite::testing {
namespace {

class NeonMotionPayloadTest : public StoreFixture {
protected:
    // Sets the seven motion fields and leaves the rest at their defaults. Values such as 0.33f
    // have no exact binary form, so equality after a round trip also shows that the text form
    // loses no bit of the float.
    static NeonParameters moving()
    {
        NeonParameters neon;
        neon.floatingEnabled = true;
        neon.floatingSpeed = 1.25f;
        neon.floatingAmplitude = 0.33f;
        neon.rotationEnabled = true;
        neon.rotationSpeed = 0.9f;
        neon.rotationAmount = 0.27f;
        neon.staticAngle = -0.31f;
        return neon;
    }
};

// The sign's drift, sway and angle are part of the neon configuration: they
// survive a restart and travel in a scene like every other neon setting.
TEST_F(NeonMotionPayloadTest, floatingSwayAndAngleSurviveARelaunchAndASceneRoundTrip)
{
    SettingsStore& first = launch();
    first.setTheme(Theme::neon);
    first.setNeon(moving());
    // Captured before the restart, so the second half can apply a scene made by an earlier run.
    const ScenePayload scene = first.captureScenePayload(Theme::neon);

    SettingsStore& again = relaunch();
    EXPECT_EQ(again.theme(), Theme::neon);
    EXPECT_EQ(again.neon(), moving());

    again.resetThemeToDefaults();
    // Without the reset the scene would be applied over the same values and prove nothing; the
    // ASSERT makes sure that the motion is really gone.
    ASSERT_EQ(again.neon(), NeonParameters{});
    again.applyScenePayload(scene);
    EXPECT_EQ(again.neon(), moving());
}

// A scene saved before these keys existed leaves the current motion alone.
TEST_F(NeonMotionPayloadTest, aPayloadWithoutTheMotionKeysLeavesTheMotionAsItIs)
{
    SettingsStore& s = launch();
    s.setTheme(Theme::neon);
    // Taken while the motion is still at its defaults. The two switches and five numbers erased
    // below are the seven fields moving() sets; if one were left in, applying the scene would
    // reset that field.
    ScenePayload old = s.captureScenePayload(Theme::neon);
    for (const char* key : {"neonFloatingEnabled", "neonRotationEnabled"})
        old.bools.erase(std::string(key));
    for (const char* key :
         {"neonFloatingSpeed", "neonFloatingAmplitude", "neonRotationSpeed", "neonRotationAmount", "neonStaticAngle"})
        old.numbers.erase(std::string(key));
    // Set after the capture and before the scene is applied, so an absent key read as its default
    // would be seen as lost motion.
    s.setNeon(moving());
    s.applyScenePayload(old);
    EXPECT_EQ(s.neon(), moving());
}

} // namespace
} // namespace halcyonite::testing

namespace halcyonite::testing {
namespace {

class SpaceLookPayloadTest : public StoreFixture {
protected:
    // Stretch and opacity leave their defaults and the remaining space fields do not, so comparing
    // whole records also catches a neighbouring field that moved.
    static SpaceParameters stretched()
    {
        SpaceParameters space;
        space.starStretch = 0.65f;
        space.backgroundOpacity = 0.25f;
        return space;
    }
};

// The stars' stretch and the background's opacity are part of the space
// configuration: they survive a restart and travel in a scene.
TEST_F(SpaceLookPayloadTest, starStretchAndBackgroundOpacitySurviveARelaunchAndASceneRoundTrip)
{
    SettingsStore& first = launch();
    first.setTheme(Theme::space);
    first.setSpace(stretched());
    const ScenePayload scene = first.captureScenePayload(Theme::space);
    // The key names are spelled out because saved scenes depend on them: a renamed key would still
    // survive the round trip below but no longer be found in older files.
    EXPECT_EQ(scene.numbers.at("spaceStarStretch"), 0.65f);
    EXPECT_EQ(scene.numbers.at("spaceBackgroundOpacity"), 0.25f);

    SettingsStore& again = relaunch();
    EXPECT_EQ(again.space(), stretched());

    again.resetThemeToDefaults();
    // The restart has already restored these values, so they are cleared first; otherwise the
    // scene would have nothing left to bring back.
    ASSERT_EQ(again.space(), SpaceParameters{});
    again.applyScenePayload(scene);
    EXPECT_EQ(again.space(), stretched());
}

// A scene saved before these keys existed leaves the current look alone.
TEST_F(SpaceLookPayloadTest, aPayloadWithoutTheKeysLeavesTheLookAsItIs)
{
    SettingsStore& s = launch();
    s.setTheme(Theme::space);
    ScenePayload old = s.captureScenePayload(Theme::space);
    old.numbers.erase("spaceStarStretch");
    old.numbers.erase("spaceBackgroundOpacity");
    // The scene was captured with the default look, so this order makes a difference: the
    // stretched look must outlast a scene that lacks its two keys.
    s.setSpace(stretched());
    s.applyScenePayload(old);
    EXPECT_EQ(s.space(), stretched());
}

} // namespace
} // namespace halcyonite::testing
