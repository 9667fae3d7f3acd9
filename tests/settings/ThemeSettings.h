/*
 * Builds and compares settings for round-trip tests. differentSettings edits the record lists by
 * hand, then walks the payload key tables, asks differentValue for a new value for each key and
 * stores it through that key's own write steps. Keys are handled one after another on the same
 * SettingsValues, so each new value starts from what the earlier writes left. The result can then
 * be compared in parts: sameThemeSettings for one theme, SharedControls for the controls common to
 * themes, and ApplicationSettings for what lies outside scenes.
 */
#pragma once
// Test helpers over whole themes: comparing what belongs to one theme, and
// building a configuration in which every key of a theme differs from its
// default, so a round trip that drops or swaps a field shows.

#include "settings/PayloadKeyTable.h"
#include "settings/SettingsStore.h"
#include "settings/ThemeOptions.h"

#include <string>
#include <vector>

namespace halcyonite::testing {

// The theme's record with the store settings that belong to it (the glyph
// item, the three colour pickers).
inline bool sameThemeSettings(Theme theme, const SettingsValues& a, const SettingsValues& b)
{
    // The switch has no default, so a compiler can warn when a new theme is not handled here.
    switch (theme) {
    case Theme::ticker: return a.ticker == b.ticker;
    case Theme::weather: return a.weather == b.weather;
    case Theme::math: return a.math == b.math;
    case Theme::helix: return a.helix == b.helix;
    case Theme::garden: return a.garden == b.garden && a.gardenVaseColor == b.gardenVaseColor;
    case Theme::space: return a.space == b.space;
    case Theme::liquidGlass: return a.liquidGlass == b.liquidGlass;
    case Theme::tide: return a.tide == b.tide;
    case Theme::neon: return a.neon == b.neon;
    case Theme::contour: return a.contour == b.contour;
    case Theme::smoke: return a.smoke == b.smoke;
    case Theme::magnetic: return a.magnetic == b.magnetic && a.magneticFilamentColor == b.magneticFilamentColor;
    case Theme::glyphs:
        return a.glyph == b.glyph && a.glyphItemSource == b.glyphItemSource && a.glyphEmoji == b.glyphEmoji
            && a.glyphSymbol == b.glyphSymbol && a.glyphShape == b.glyphShape && a.glyphLetter == b.glyphLetter
            && a.glyphLetterUppercase == b.glyphLetterUppercase;
    case Theme::ascii: return a.ascii == b.ascii;
    case Theme::pulse: return a.pulse == b.pulse;
    case Theme::net: return a.net == b.net && a.netColor == b.netColor;
    case Theme::video: return a.video == b.video;
    }
    // Reached only by a value without a case. Returning false makes such a theme fail its
    // comparison instead of passing unchecked.
    return false;
}

struct SharedControls {
    double masterIntensity;
    double lineBrightness;
    RGBColor tint;
    bool autoPilotEnabled;
    double autoPilotSpeed;

    static SharedControls of(const SettingsValues& v)
    {
        // The values fill the members by position. Swapping the two leading doubles would still
        // compile, so this order must follow the declaration.
        return {v.masterIntensity, v.lineBrightness, v.tint, v.autoPilotEnabled, v.autoPilotSpeed};
    }
    friend bool operator==(const SharedControls&, const SharedControls&) = default;
};

// Everything a scene must never touch.
struct ApplicationSettings {
    bool isEnabled;
    FrameRateLimit frameRateLimit;
    bool launchAtLogin, showTaskbarButton, showTrayIcon;
    TaskbarIconStyle taskbarIconStyle;
    UIAppearanceMode uiAppearanceMode;
    bool showPopularThemeBadges, weatherPopularBadgeDismissed;
    KeyboardShortcut pauseResumeShortcut;
    DisplayToggles displayToggles;
    DisplayIdSet activeDisplayIDs;

    static ApplicationSettings of(const SettingsStore& s)
    {
        // Here too the order must match the members; several neighbours are bools, so a swap would
        // compile unnoticed. The values come from the store's getters, so the snapshot shows what
        // the store reports at that moment.
        return {s.isEnabled(),           s.frameRateLimit(),         s.launchAtLogin(),
                s.showTaskbarButton(),   s.showTrayIcon(),           s.taskbarIconStyle(),
                s.uiAppearanceMode(),    s.showPopularThemeBadges(), s.weatherPopularBadgeDismissed(),
                s.pauseResumeShortcut(), s.displayToggles(),         s.activeDisplayIDs()};
    }
    friend bool operator==(const ApplicationSettings&, const ApplicationSettings&) = default;
};

// The fold over the comma operator runs the lambda once for each enumeration, in the order given,
// so the result lists the raw values of the first enumeration, then the second, and so on. A text
// shared by two enumerations appears twice.
template <typename... E>
std::vector<QString> rawValuesOf()
{
    std::vector<QString> values;
    (
        [&] {
            // Passing the size along means the raw text needs no terminating zero.
            for (E e : allCases<E>())
                values.push_back(QString::fromLatin1(rawValue(e).data(), qsizetype(rawValue(e).size())));
        }(),
        ...);
    return values;
}

// Finds a valid option by trial, as the key does not say which enumeration it belongs to. Each
// candidate is written to a copy of the settings and read back; the first that returns unchanged
// is taken. If none does, the current value is returned and the key stays where it was.
inline PayloadValue differentChoice(const PayloadKey& key, const SettingsValues& v, const PayloadValue& current)
{
    // The first raw value of any option enumeration that this key takes.
    static const std::vector<QString> candidates =
        rawValuesOf<VideoQualityPreset, VideoScaleMode, LiquidGlassLensShape, LiquidGlassClearTintMode,
                    LiquidGlassImageSizing, NetHoleShape, AsciiImageSizingMode, AsciiCharsetPreset, AsciiCharsetMode,
                    AsciiContentMode, MagneticMode, NeonWireStyle, GlyphShapePreset, GlyphItemSource,
                    MathFunctionPreset>();
    for (const QString& candidate : candidates) {
        if (candidate == std::get<QString>(current))
            continue;
        // A fresh copy for each try keeps a rejected candidate from affecting the next one or the
        // caller's settings.
        SettingsValues probe = v;
        const PayloadValue value(std::in_place_index<2>, candidate);
        key.writes[0].write(probe, value);
        if (key.read(probe) == value)
            return value;
    }
    return current;
}

// The key's rule is looked at before its map, because lists, indexes and choices accept only
// certain values. The remaining keys are changed according to their type, with k, the key's
// running number, varying the result.
inline PayloadValue differentValue(const PayloadKey& key, const SettingsValues& v, int k)
{
    const PayloadValue current = key.read(v);
    switch (key.rule) {
    case PayloadRule::list:
    case PayloadRule::listIfPresent:
    case PayloadRule::helixList: return current; // the lists are edited as records
    case PayloadRule::index:
    case PayloadRule::indexUnclamped: return PayloadValue(std::in_place_index<0>, 1.0f); // the second of two
    case PayloadRule::choice: return differentChoice(key, v, current);
    default: break;
    }
    switch (key.map) {
    case PayloadMap::numbers:
        // The offset is never zero and cycles through seven steps of 0.125: k = 1 adds 0.3125, k =
        // 6 adds 0.9375 and k = 7 starts again at 0.1875. Neighbouring keys thus move by different
        // amounts, so swapped fields show.
        return PayloadValue(std::in_place_index<0>, std::get<float>(current) + 0.125f * float(k % 7 + 1) + 0.0625f);
    case PayloadMap::bools: return PayloadValue(std::in_place_index<1>, !std::get<bool>(current));
    case PayloadMap::strings:
        return PayloadValue(std::in_place_index<2>, std::get<QString>(current) + QStringLiteral("\u00b7%1").arg(k));
    case PayloadMap::colors: {
        std::vector<float> components = std::get<std::vector<float>>(current);
        // Components lie 0.07 apart, and k shifts them by at most 0.04, so channels within a
        // colour stay distinct. With k = 2 the first three are about 0.19, 0.26 and 0.33.
        for (std::size_t i = 0; i < components.size(); ++i)
            components[i] = 0.1f + 0.07f * float(i + 1) + 0.01f * float(k % 5);
        return PayloadValue(std::in_place_index<3>, components);
    }
    }
    return current;
}

// The defaults with two-element lists of edited records and every key of
// the shared group and of `theme` moved off its default.
inline SettingsValues differentSettings(Theme theme)
{
    SettingsValues v;
    v.ticker.bands = {TickerBand{}, TickerBand{}};
    // The quotes and the non-ASCII character make the text depend on correct escaping and
    // encoding.
    v.ticker.bands[0].content = QStringLiteral("first band \u2728 \"quoted\"");
    v.ticker.bands[1].scrollsLeft = false;
    v.ticker.bands[1].fontSize = 21.5f;
    v.helix.instances = {HelixInstance{}, HelixInstance{}};
    v.helix.instances[1].positionX = 0.25f;
    v.helix.instances[1].strandColorG = 0.125f;
    v.garden.instances = {GardenInstance{}, GardenInstance{}};
    v.garden.instances[0].setPlant(GardenPlantStyle::cactusBarrel);
    v.garden.instances[1].positionY = -0.5f;
    // Unlike 0.25 or -0.5, 0.3 has no exact binary form, so a conversion that loses precision can
    // show here.
    v.garden.instances[1].leafGrowthScale = 0.3f;

    int k = 0;
    // The counter runs on across both groups, so theme keys continue the numbering of the shared
    // ones. Every write step is applied, since a key may have more than one.
    const auto moveOff = [&](std::span<const PayloadKey> group) {
        for (const PayloadKey& key : group) {
            const PayloadValue value = differentValue(key, v, ++k);
            for (const PayloadWrite& step : key.writeSteps())
                step.write(v, value);
        }
    };
    moveOff(commonPayloadKeys());
    moveOff(themePayloadKeys(theme));
    return v;
}

} // namespace halcyonite::testing
