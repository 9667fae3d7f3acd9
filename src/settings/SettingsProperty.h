#pragma once
// The published properties of the settings store that a scene payload writes
// through, one for each field of SettingsValues a key reaches. Writing a
// property runs that property's observer (the change hook for the records,
// the theme-control memory for the shared controls, the colour copy for the
// three colour pickers), so apply names the property of every write.

namespace halcyonite {

enum class SettingsProperty {
    masterIntensity,
    lineBrightness,
    tint,
    autoPilotEnabled,
    autoPilotSpeed,
    ticker,
    weather,
    math,
    helix,
    garden,
    space,
    liquidGlass,
    tide,
    neon,
    contour,
    smoke,
    magnetic,
    glyph,
    ascii,
    pulse,
    net,
    video,
    glyphItemSource,
    glyphEmoji,
    glyphSymbol,
    glyphShape,
    glyphLetter,
    glyphLetterUppercase,
    magneticFilamentColor,
    netColor,
    gardenVaseColor,
};

} // namespace halcyonite
