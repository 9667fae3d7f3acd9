#pragma once
// The helix theme: double helices placed on the screen, seen from a common
// camera distance.

#include "settings/JsonError.h"
#include "settings/JsonValue.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace halcyonite {

struct HelixInstance {
    float positionX = 0.0f;
    float positionY = 0.0f;
    float radius = 0.3f;
    float pitch = 2.8f;
    float strandThickness = 0.22f;
    float twistSpeed = 0.8f;
    float phaseOffset = 0.0f;
    float rotation = 1.0f;
    float depthShading = 1.2f;
    float wobble = 0.03f;
    float strandColorR = 0.38f;
    float strandColorG = 0.84f;
    float strandColorB = 0.98f;

    friend bool operator==(const HelixInstance&, const HelixInstance&) = default;
};

// JSON coding of one instance inside a scene's helix list: every member in
// declaration order, and every member required when read.
JsonValue toJson(const HelixInstance& instance);
std::optional<JsonError> fromJson(const JsonValue& value, HelixInstance& instance);

struct HelixParameters {
    using Instance = HelixInstance;

    float distanceToCamera = 0.5f;
    std::int64_t selectedInstanceIndex = 0;
    std::vector<HelixInstance> instances{HelixInstance{}};

    friend bool operator==(const HelixParameters&, const HelixParameters&) = default;
};

} // namespace halcyonite
