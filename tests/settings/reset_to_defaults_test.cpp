// Reset of the current theme: its settings and shared controls go back to
// their defaults; no other theme and no application setting changes.

#include "settings/StoreFixture.h"
#include "settings/ThemeSettings.h"

#include "settings/ScenePayloadCapture.h"

#include <gtest/gtest.h>

#include <set>

namespace halcyonite::testing {
namespace {

using ResetToDefaultsTest = StoreFixture;

// Launches a store, moves a theme's settings away from their defaults, calls resetThemeToDefaults
// and compares the outcome with expected values. The two helpers build those expectations: one for
// the shared controls, one for the complete settings, which needs the state from both sides of the
// reset. The first test takes every theme through one store; the later ones pin single rules,
// several with literal defaults. The theme must be current before the reset, because the call
// takes no theme argument.
SharedControls defaultControls(Theme theme)
{
    const ThemeControlValues row = ThemeControlValues::defaults(theme);
    // The values are widened to double, so the expectation carries float rounding as the store's
    // values do: 0.35f becomes about 0.349999994, which is not equal to the double 0.35.
    return {double(row.masterIntensity), double(row.lineBrightness), row.tint, defaultAutoPilotEnabled(theme),
            double(defaultAutoPilotSpeed(theme))};
}

// What a theme's settings are after a reset of `before`, where `after`
// supplies what is new by nature (the ticker's band identifiers).
SettingsValues expectedAfterReset(const SettingsValues& before, const SettingsValues& after)
{
    SettingsValues expected;
    expected.ticker.bands = defaultTickerBands();
    // Band identifiers are taken from the actual result because a reset creates new ones. Stopping
    // at the shorter list avoids reading past its end, and a wrong band count still shows up in
    // the comparison.
    for (std::size_t i = 0; i < expected.ticker.bands.size() && i < after.ticker.bands.size(); ++i)
        expected.ticker.bands[i].id = after.ticker.bands[i].id;
    expected.liquidGlass.imagePath = before.liquidGlass.imagePath; // the picture is kept
    expected.gardenVaseColor = expected.garden.vaseColor;          // the picker follows the record
    expected.magneticFilamentColor = expected.magnetic.filamentColor.rgb();
    expected.netColor = expected.net.color;
    return expected;
}

TEST_F(ResetToDefaultsTest, eachThemeReturnsToItsDefaultsAndNothingElseMoves)
{
    SettingsStore& s = launch();
    for (Theme theme : allCases<Theme>()) {
        SCOPED_TRACE(rawValue(theme));
        SettingsValues changed = differentSettings(theme);
        changed.weather.liveSyncEnabled = false; // live sync has a reset case of its own
        // No setTheme is called here; applying the payload is what makes `theme` current, as the
        // check of s.theme() after the reset confirms.
        s.applyScenePayload(captureScenePayload(changed, theme));
        s.setFrameRateLimit(FrameRateLimit::fps30);
        s.setIsEnabled(false);
        s.updateActiveDisplays({9});
        s.setDisplayEnabled(false, 9);

        // These copies must be taken after the changes and before the reset. One store serves
        // every pass, so they also take in what earlier passes left behind.
        const SettingsValues before = s.values();
        const ApplicationSettings application = ApplicationSettings::of(s);
        std::map<Theme, ThemeControlValues> otherMemories;
        for (Theme other : allCases<Theme>())
            otherMemories[other] = s.rememberedControls(other);

        s.resetThemeToDefaults();

        EXPECT_EQ(s.theme(), theme);
        EXPECT_TRUE(sameThemeSettings(theme, s.values(), expectedAfterReset(before, s.values())));
        EXPECT_EQ(SharedControls::of(s.values()), defaultControls(theme));
        // The remembered copy must be reset along with the current controls; otherwise a switch to
        // another theme and back could bring the old values in again.
        EXPECT_EQ(s.rememberedControls(theme), ThemeControlValues::defaults(theme));
        EXPECT_EQ(s.rememberedAutoPilotSpeed(theme), defaultAutoPilotSpeed(theme));
        for (Theme other : allCases<Theme>()) {
            if (other == theme)
                continue;
            EXPECT_TRUE(sameThemeSettings(other, s.values(), before)) << "changed: " << rawValue(other);
            EXPECT_EQ(s.rememberedControls(other), otherMemories[other]) << "memory changed: " << rawValue(other);
        }
        EXPECT_EQ(ApplicationSettings::of(s), application);
        // Kept, and seen by the engine.
        EXPECT_EQ(captureScenePayload(s.values(), theme).numbers.at("masterIntensity"),
                  ThemeControlValues::defaults(theme).masterIntensity);
        EXPECT_EQ(s.latestSnapshot()->lineBrightness, ThemeControlValues::defaults(theme).lineBrightness);
    }
}

TEST_F(ResetToDefaultsTest, theChosenLiquidGlassPictureSurvives)
{
    SettingsStore& s = launch();
    s.setTheme(Theme::liquidGlass);
    LiquidGlassParameters glass = s.liquidGlass();
    glass.imagePath = QStringLiteral("/home/me/Pictures/lake.jpg");
    glass.refraction = 0.01f;
    glass.lensShape = LiquidGlassLensShape::hexagon;
    s.setLiquidGlass(glass);
    s.resetThemeToDefaults();

    // A default record with only the path filled in, so the comparison fails if refraction or lens
    // shape keeps its old value.
    LiquidGlassParameters expected;
    expected.imagePath = glass.imagePath;
    EXPECT_EQ(s.liquidGlass(), expected);
}

TEST_F(ResetToDefaultsTest, theAsciiPictureIsForgotten)
{
    SettingsStore& s = launch();
    s.setTheme(Theme::ascii);
    AsciiParameters ascii = s.ascii();
    ascii.imagePath = QStringLiteral("/home/me/Pictures/cat.png");
    ascii.mode = AsciiContentMode::image;
    s.setAscii(ascii);
    s.resetThemeToDefaults();
    // Unlike the Liquid Glass picture, this path does not survive, and the content mode goes back
    // with it.
    EXPECT_TRUE(s.ascii().imagePath.isEmpty());
    EXPECT_EQ(s.ascii().mode, AsciiContentMode::random);
}

TEST_F(ResetToDefaultsTest, theTickerGetsThreeNewDefaultBands)
{
    SettingsStore& s = launch();
    s.setTheme(Theme::ticker);
    std::set<QUuid> earlier;
    for (const TickerBand& band : s.ticker().bands)
        earlier.insert(band.id);
    TickerParameters ticker = s.ticker();
    ticker.selectedBandIndex = 2;
    ticker.bands.pop_back();
    s.setTicker(ticker);

    s.resetThemeToDefaults();
    ASSERT_EQ(s.ticker().bands.size(), 3u);
    EXPECT_EQ(s.ticker().selectedBandIndex, 0);
    const std::vector<TickerBand> defaults = defaultTickerBands();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(earlier.contains(s.ticker().bands[i].id));
        TickerBand withDefaultId = s.ticker().bands[i];
        // Identifiers differ from one default list to the next, so the id is evened out and the
        // band is then compared as a whole.
        withDefaultId.id = defaults[i].id;
        EXPECT_EQ(withDefaultId, defaults[i]);
    }
}

TEST_F(ResetToDefaultsTest, theAutopilotReturnsToTheThemesOwnDefault)
{
    SettingsStore& s = launch();
    s.setTheme(Theme::tide);
    s.setAutoPilotSpeed(4.0);
    s.setAutoPilotEnabled(false);
    s.resetThemeToDefaults();
    // Tide's own default is on at speed 2.5, contour's below is off at 0.5; one default for both
    // themes could not pass.
    EXPECT_TRUE(s.autoPilotEnabled());
    EXPECT_EQ(s.autoPilotSpeed(), 2.5);

    s.setTheme(Theme::contour);
    s.setAutoPilotEnabled(true);
    s.setMasterIntensity(0.9);
    s.setLineBrightness(0.2);
    s.resetThemeToDefaults();
    EXPECT_FALSE(s.autoPilotEnabled());
    EXPECT_EQ(s.autoPilotSpeed(), 0.5);
    EXPECT_EQ(s.masterIntensity(), double(0.35f));
    EXPECT_EQ(s.lineBrightness(), 2.0);
}

TEST_F(ResetToDefaultsTest, aResetOfSpaceLeavesNeonsRememberedControls)
{
    SettingsStore& s = launch();
    s.setTheme(Theme::neon);
    s.setLineBrightness(0.5);
    s.setAutoPilotSpeed(3.0);
    // Leaving neon must store its controls, and the switch back must load them; the reset in
    // between acts on space alone.
    s.setTheme(Theme::space);
    s.resetThemeToDefaults();
    s.setTheme(Theme::neon);
    EXPECT_EQ(s.lineBrightness(), 0.5);
    EXPECT_EQ(s.autoPilotSpeed(), 3.0);
}

TEST_F(ResetToDefaultsTest, theGlyphItemReturnsToTheLeafSymbol)
{
    SettingsStore& s = launch();
    s.setTheme(Theme::glyphs);
    s.setGlyphItemSource(GlyphItemSource::emoji);
    s.setGlyphEmoji(QStringLiteral("\U0001F600"));
    s.setGlyphShape(GlyphShapePreset::star);
    s.setGlyphLetter(QStringLiteral("q"));
    s.setGlyphLetterUppercase(false);
    s.setGlyphSymbol(QStringLiteral("star"));
    s.resetThemeToDefaults();
    // All six glyph fields were set above, so the reset has to cover each of them and not only the
    // item source.
    EXPECT_EQ(s.glyphItemSource(), GlyphItemSource::sfSymbol);
    EXPECT_EQ(s.glyphSymbol(), "leaf");
    EXPECT_EQ(s.glyphEmoji(), QStringLiteral("\u2728"));
    EXPECT_EQ(s.glyphShape(), GlyphShapePreset::circle);
    EXPECT_EQ(s.glyphLetter(), "A");
    EXPECT_TRUE(s.glyphLetterUppercase());
}

TEST_F(ResetToDefaultsTest, theGardenPickerTakesTheRecordsDefaultPotColour)
{
    SettingsStore& s = launch();
    s.setTheme(Theme::garden);
    s.setGardenVaseColor({0.1f, 0.1f, 0.1f});
    s.resetThemeToDefaults();
    EXPECT_EQ(s.gardenVaseColor(), RGBColor::fromBytes(248, 218, 159));
    EXPECT_EQ(s.garden().vaseColor, RGBColor::fromBytes(248, 218, 159));
}

TEST_F(ResetToDefaultsTest, aWeatherResetDuringLiveSyncEndsItAndBringsBackTheParametersFromBefore)
{
    SettingsStore& s = launch();
    s.setTheme(Theme::weather);
    WeatherParameters mine = s.weather();
    mine.snowEnabled = true;
    mine.snow.rate = 2.0f;
    s.setWeatherParameters(mine);
    WeatherParameters live = mine;
    live.liveSyncEnabled = true;
    // Turning live sync on is the moment at which `mine` has to be retained. The next write stands
    // for a change during sync and must not replace the retained parameters: the snow rate
    // expected after the reset is 2.0, not 0.1.
    s.setWeatherParameters(live);
    live.snow.rate = 0.1f;
    s.setWeatherParameters(live);

    s.resetThemeToDefaults();
    EXPECT_EQ(s.weather(), mine);
    EXPECT_EQ(s.weatherLiveStatusText(), "Live weather sync is off.");
    EXPECT_FALSE(s.isWeatherRefreshTimerActive());

    // Sync is now off, so this second reset has nothing to bring back and ends at plain defaults.
    s.resetThemeToDefaults();
    EXPECT_EQ(s.weather(), WeatherParameters{}) << "without live sync the defaults stay";
}

} // namespace
} // namespace halcyonite::testing
