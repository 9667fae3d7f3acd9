#pragma once
// The garden theme: potted plants on a board, a breeze and a watering can.

#include "settings/ColorComponents.h"
#include "settings/GardenPlantStyle.h"

#include "settings/JsonError.h"
#include "settings/JsonValue.h"

#include <QString>

#include <optional>

#include <cstdint>
#include <vector>

namespace halcyonite {

// One potted plant. The plant is kept as its raw value text so a scene naming
// a plant this build does not know still round-trips; readers see corgi then.
struct GardenInstance {
    float positionX = 0.0f;
    float positionY = 0.0f;
    float scale = 0.9f;
    float leafGrowthScale = 0.7f;
    QString plantRawValue = QStringLiteral("corgi");
    float vaseColorR = 248.0f / 255.0f;
    float vaseColorG = 218.0f / 255.0f;
    float vaseColorB = 159.0f / 255.0f;

    // The plant drawn and listed: corgi when the text names no plant.
    GardenPlantStyle plant() const;
    // Stores the style's raw value; nothing else changes (the pot keeps its colour).
    void setPlant(GardenPlantStyle style);

    friend bool operator==(const GardenInstance&, const GardenInstance&) = default;
};

// The colour defaults are decimal values, not multiples of 1/255.
struct GardenWateringCan {
    bool isVisible = false;
    float positionX = 0.82f;
    float positionY = -0.77f;
    float scale = 0.5f;
    float colorR = 0.949f;
    float colorG = 0.6078f;
    float colorB = 0.6078f;

    friend bool operator==(const GardenWateringCan&, const GardenWateringCan&) = default;
};

// JSON coding inside a scene: every member in declaration order. An
// instance's members are optional when read (a missing one keeps the instance
// default); the watering can's are all required.
JsonValue toJson(const GardenInstance& instance);
std::optional<JsonError> fromJson(const JsonValue& value, GardenInstance& instance);
JsonValue toJson(const GardenWateringCan& can);
std::optional<JsonError> fromJson(const JsonValue& value, GardenWateringCan& can);

// The board of a fresh garden: one default instance.
std::vector<GardenInstance> defaultGardenInstances();

struct GardenParameters {
    using Instance = GardenInstance;
    using WateringCan = GardenWateringCan;

    float breezePower = 1.6f;
    float wateringGrowthRate = 0.05f;
    bool suppressPlantAnimations = false;
    RGBColor vaseColor = lightTint(GardenPlantStyle::corgi);
    std::int64_t selectedInstanceIndex = 0;
    std::vector<GardenInstance> instances = defaultGardenInstances();
    GardenWateringCan wateringCan;

    friend bool operator==(const GardenParameters&, const GardenParameters&) = default;
};

// Element-wise list equality, as the frame loop uses to notice overlay changes.
inline bool gardenInstancesEqual(const std::vector<GardenInstance>& a, const std::vector<GardenInstance>& b)
{
    return a == b;
}

} // namespace halcyonite
