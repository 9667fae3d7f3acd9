#pragma once
// The range each numeric payload key is clamped to where it is drawn, and the
// value drawn in its place when it is not a finite number: the bounds and
// fallback of the shader's `setting(value, min, max, fallback)` for the
// key's uniform slot. A panel's slider takes its bounds from here, so the
// shaders and the panels share one copy (a test parses the shaders and
// holds them to this table).
//
// The shared controls (masterIntensity, lineBrightness) have no row: each
// theme's shader reads them at its own scale.

#include <span>
#include <string_view>

namespace halcyonite {

struct PayloadKeyRange {
    std::string_view key;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float fallback = 0.0f;
};

std::span<const PayloadKeyRange> payloadKeyRanges();

// The range of a payload key's text; null for a key without one.
const PayloadKeyRange* findPayloadKeyRange(std::string_view key);

} // namespace halcyonite
