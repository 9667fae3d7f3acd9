#pragma once
// Every setting a scene carries, as one plain value: the shared controls, the
// seventeen parameter records, the glyph item choice and the three colour
// pickers that feed a record. The settings store publishes these fields as
// its properties; capture, apply and reset read and write them through the
// payload key table (PayloadKeyTable.h), so no code elsewhere needs to know
// which field a key stands for.
//
// Colours are kept as their sRGB components; the store converts the colour
// a colour well hands it once, at its property boundary (anything without an
// sRGB form becomes white there).

#include "settings/AsciiParameters.h"
#include "settings/ColorComponents.h"
#include "settings/ContourParameters.h"
#include "settings/Theme.h"
#include "settings/GardenParameters.h"
#include "settings/GlyphParameters.h"
#include "settings/HelixParameters.h"
#include "settings/LiquidGlassParameters.h"
#include "settings/MagneticParameters.h"
#include "settings/MathParameters.h"
#include "settings/NeonParameters.h"
#include "settings/NetParameters.h"
#include "settings/PulseParameters.h"
#include "settings/SmokeParameters.h"
#include "settings/SpaceParameters.h"
#include "settings/ThemeOptions.h"
#include "settings/TickerParameters.h"
#include "settings/TideParameters.h"
#include "settings/VideoBackgroundParameters.h"
#include "settings/WeatherParameters.h"

#include <QString>

namespace halcyonite {

struct SettingsValues {
    Theme theme = Theme::contour;

    // Shared by all themes; each theme remembers its own values of these.
    double masterIntensity = 0.35;
    double lineBrightness = 2.0;
    RGBColor tint{1.0f, 1.0f, 1.0f};
    bool autoPilotEnabled = false;
    double autoPilotSpeed = 0.5;

    TickerParameters ticker;
    WeatherParameters weather;
    MathParameters math;
    HelixParameters helix;
    GardenParameters garden;
    SpaceParameters space;
    LiquidGlassParameters liquidGlass;
    TideParameters tide;
    NeonParameters neon;
    ContourParameters contour;
    SmokeParameters smoke;
    MagneticParameters magnetic;
    GlyphParameters glyph;
    AsciiParameters ascii;
    PulseParameters pulse;
    NetParameters net;
    VideoBackgroundParameters video;

    // The item the glyph swarm draws, held beside GlyphParameters.
    GlyphItemSource glyphItemSource = GlyphItemSource::sfSymbol;
    QString glyphEmoji = QStringLiteral("\u2728");
    QString glyphSymbol = QStringLiteral("leaf");
    GlyphShapePreset glyphShape = GlyphShapePreset::circle;
    QString glyphLetter = QStringLiteral("A");
    bool glyphLetterUppercase = true;

    // The colour pickers of three themes. Writing one copies it into its
    // record (magnetic.filamentColor with opacity 1, net.color,
    // garden.vaseColor); the records' fields are what scenes carry.
    RGBColor magneticFilamentColor{0.8f, 0.87f, 0.96f};
    RGBColor netColor{0.32f, 0.32f, 0.32f};
    RGBColor gardenVaseColor{0.97f, 0.82f, 0.62f};
};

} // namespace halcyonite
