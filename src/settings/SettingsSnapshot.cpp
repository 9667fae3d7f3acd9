#include "settings/SettingsSnapshot.h"

namespace halcyonite {

SettingsSnapshot SettingsSnapshot::from(const SettingsValues& values)
{
    SettingsSnapshot s;
    s.theme = values.theme;
    s.masterIntensity = static_cast<float>(values.masterIntensity);
    s.lineBrightness = static_cast<float>(values.lineBrightness);
    s.tint = values.tint;
    s.contour = values.contour;
    s.math = values.math;
    s.helix = values.helix;
    s.garden = values.garden;
    s.space = values.space;
    s.tide = values.tide;
    s.neon = values.neon;
    s.smoke = values.smoke;
    s.magnetic = values.magnetic;
    s.glyph = values.glyph;
    s.glyphItemSource = values.glyphItemSource;
    s.glyphEmoji = values.glyphEmoji;
    s.glyphSFSymbol = values.glyphSFSymbol;
    s.glyphShape = values.glyphShape;
    s.glyphLetter = values.glyphLetter;
    s.glyphLetterUppercase = values.glyphLetterUppercase;
    s.ascii = values.ascii;
    s.pulse = values.pulse;
    s.net = values.net;
    s.ticker = values.ticker;
    s.video = values.video;
    s.liquidGlass = values.liquidGlass;
    s.weather = values.weather;
    s.autoPilotEnabled = values.autoPilotEnabled;
    s.autoPilotSpeed = static_cast<float>(values.autoPilotSpeed);
    return s;
}

} // namespace halcyonite
