#pragma once
// The glyph theme: a swarm of small items that grow and turn towards the
// cursor. Which item is drawn is held by the store beside this record
// (GlyphItem).

#include "settings/ThemeOptions.h"

namespace halcyonite {

struct GlyphParameters {
    float density = 0.25f;
    float baseSize = 1.0f;
    float sizeRandomness = 0.0f;
    float hoverScale = 0.4f;
    bool hoverGlowEnabled = true;
    bool scaleEnabled = true;
    float neighborRadius = 0.22f;
    float neighborInfluence = 0.55f;
    bool neighborEnabled = true;
    float motionInfluence = 0.85f;
    float lookAtStrength = 0.65f;
    bool lookAtEnabled = true;
    bool emojiUseTint = false;

    friend bool operator==(const GlyphParameters&, const GlyphParameters&) = default;
};

} // namespace halcyonite
