#pragma once
// The contour theme: level lines of the shared field.

namespace halcyonite {

struct ContourParameters {
    float lineDensity = 0.65f;
    float lineWidth = 0.8f;
    float damping = 3.6f;
    float cursorForce = 1.0f;

    friend bool operator==(const ContourParameters&, const ContourParameters&) = default;
};

} // namespace halcyonite
