#pragma once
// One immutable picture of everything the engine draws with. The settings
// store builds a new one after every change that matters to rendering and
// swaps it in under its lock; the render thread copies the shared pointer
// once per frame and never reads the store itself. Fields follow the order in
// which the store reads them.

#include "settings/AppOptions.h"
#include "settings/SettingsValues.h"

#include <cstdint>
#include <map>
#include <memory>

namespace halcyonite {

struct SettingsSnapshot {
    FluidTheme theme = FluidTheme::contour;
    float masterIntensity = 0.35f;
    float lineBrightness = 2.0f;
    RGBColor tint{1.0f, 1.0f, 1.0f};
    ContourParameters contour;
    MathParameters math;
    HelixParameters helix;
    GardenParameters garden;
    SpaceParameters space;
    TideParameters tide;
    NeonParameters neon;
    SmokeParameters smoke;
    MagneticParameters magnetic;
    GlyphParameters glyph;
    GlyphItemSource glyphItemSource = GlyphItemSource::sfSymbol;
    QString glyphEmoji = QStringLiteral("\u2728");
    QString glyphSFSymbol = QStringLiteral("leaf");
    GlyphShapePreset glyphShape = GlyphShapePreset::circle;
    QString glyphLetter = QStringLiteral("A");
    bool glyphLetterUppercase = true;
    AsciiParameters ascii;
    PulseParameters pulse;
    NetParameters net;
    TickerParameters ticker;
    VideoBackgroundParameters video;
    LiquidGlassParameters liquidGlass;
    WeatherParameters weather;
    // Per display identifier; a display missing from the map is enabled.
    std::map<std::uint32_t, bool> displayEnabled;
    bool reduceMotionEnabled = false;
    bool isEnabled = true;
    bool autoPilotEnabled = false;
    float autoPilotSpeed = 0.5f;
    FrameRateLimit frameRateLimit = FrameRateLimit::fps48;

    // Copies the scene-carried settings of `values` with the store's
    // narrowing conversions; the store adds what it keeps outside them.
    static SettingsSnapshot from(const SettingsValues& values);
};

using SharedSettingsSnapshot = std::shared_ptr<const SettingsSnapshot>;

} // namespace halcyonite
