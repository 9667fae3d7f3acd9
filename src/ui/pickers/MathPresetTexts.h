#pragma once
// The math theme's curve presets as the user meets them: display name, the
// LaTeX source the formula card hands to the formula view, and the formula
// in plain text. The texts are exact; the math panel and the picker share
// them.

#include "settings/ThemeOptions.h"

#include <QString>

namespace halcyonite::ui {

struct MathPresetTexts {
    QString displayName;
    QString latex;
    QString plainFormula;
};

const MathPresetTexts& mathPresetTexts(MathFunctionPreset preset);

} // namespace halcyonite::ui
