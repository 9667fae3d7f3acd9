#pragma once
// The ASCII theme: a field of characters, random or shaded from a picture.

#include "settings/ThemeOptions.h"

#include <QString>

namespace halcyonite {

struct AsciiParameters {
    AsciiContentMode mode = AsciiContentMode::random;
    AsciiCharsetMode charsetMode = AsciiCharsetMode::optimized;
    AsciiCharsetPreset charsetPreset = AsciiCharsetPreset::balanced;
    // Darkest to brightest; the leading space is the darkest step.
    QString charset = QStringLiteral(" .:-=+*#%@");
    QString fontName = QStringLiteral("Menlo");
    float density = 0.9f;
    float baseSize = 0.9f;
    float sizeRandomness = 0.0f;
    float hoverScale = 0.25f;
    bool hoverGlowEnabled = true;
    float hoverShuffleSpeed = 9.0f;
    float hoverShuffleRadius = 0.05f;
    bool imageHoverShuffleEnabled = true;
    float motionInfluence = 0.85f;
    float focusRadius = 0.18f;
    float pulseAmount = 0.16f;
    float opacity = 1.0f;
    bool imageAutoLevels = true;
    float imageBlackPoint = 0.0f;
    float imageWhitePoint = 1.0f;
    float imageGamma = 1.0f;
    AsciiImageSizingMode imageSizing = AsciiImageSizingMode::scaleToFit;
    QString imagePath;

    friend bool operator==(const AsciiParameters&, const AsciiParameters&) = default;
};

} // namespace halcyonite
