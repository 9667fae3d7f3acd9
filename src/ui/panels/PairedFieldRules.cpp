#include "ui/panels/PairedFieldRules.h"

#include "settings/SettingsStore.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace halcyonite::ui {

namespace {

// Mesh Scale m in 0…1: density 0.25…3.0 rises with it, hole size 2.4…0.5
// falls. A pair from elsewhere reads as the mean of its two positions.
constexpr float meshDensityBase = 0.25f, meshDensitySpan = 2.75f;
constexpr float meshHoleTop = 2.4f, meshHoleSpan = 2.4f - 0.5f;

float readMeshScale(float density, float holeSize)
{
    const float a = std::clamp((density - meshDensityBase) / meshDensitySpan, 0.0f, 1.0f);
    const float b = std::clamp((holeSize - (meshHoleTop - meshHoleSpan)) / meshHoleSpan, 0.0f, 1.0f);
    return 0.5f * a + 0.5f * (1.0f - b);
}

std::pair<float, float> writeMeshScale(float m, float, float)
{
    return {meshDensityBase + meshDensitySpan * m, meshHoleTop - meshHoleSpan * m};
}

// Physics Response r in 0…2: neighbour coupling is r, damping 2.0…0.6 falls.
float readPhysicsResponse(float neighborEffect, float damping)
{
    return 0.6f * neighborEffect + 0.4f * (2.0f - damping) / 0.7f;
}

std::pair<float, float> writePhysicsResponse(float r, float, float)
{
    return {r, 2.0f - 0.7f * r};
}

// The tide's two wave trains: Base Period is their mean, and moving it keeps
// their difference (and its sign); Period Offset is the secondary's lead
// over the primary, spread evenly about the mean within 4…60 s, the two
// swapped if that leaves them out of order.
constexpr float shortestPeriod = 4.0f, longestPeriod = 60.0f;

float readBasePeriod(float primary, float secondary)
{
    return (primary + secondary) * 0.5f;
}

std::pair<float, float> writeBasePeriod(float base, float primary, float secondary)
{
    const float difference = secondary - primary;
    return {base - difference * 0.5f, base + difference * 0.5f};
}

float readPeriodOffset(float primary, float secondary)
{
    const float offset = secondary - primary;
    return offset >= 0.0f ? offset : 0.0f; // also for NaN
}

std::pair<float, float> writePeriodOffset(float offset, float primary, float secondary)
{
    const float mean = (primary + secondary) * 0.5f;
    const float half = offset * 0.5f;
    const float low = mean - half, high = mean + half;
    return {std::isnan(low) ? shortestPeriod : std::max(low, shortestPeriod),
            std::isnan(high) ? longestPeriod : std::min(high, longestPeriod)};
}

void keepPeriodsInOrder(SettingsStore& store)
{
    TideParameters tide = store.tide();
    if (tide.secondaryPeriod < tide.primaryPeriod) {
        std::swap(tide.primaryPeriod, tide.secondaryPeriod);
        store.setTide(tide);
    }
}

// Foam Style: persistence follows the slider, the threshold falls with it.
// The read weighs the two, so a written v reads back as 0.92 v.
float readFoamStyle(float persistence, float threshold)
{
    return 0.6f * persistence + 0.4f * (1.0f - threshold);
}

std::pair<float, float> writeFoamStyle(float v, float, float)
{
    return {v, 1.0f - 0.8f * v};
}

constexpr std::array rules{
    PairedFieldRule{"netMeshScale", "netDensity", "netHoleSize", 0, 1, readMeshScale, writeMeshScale},
    PairedFieldRule{"netPhysicsResponse", "netNeighborEffect", "netDamping", 0, 2, readPhysicsResponse,
                    writePhysicsResponse},
    PairedFieldRule{.id = "tideBasePeriod",
                    .firstKey = "tidePrimaryPeriod",
                    .secondKey = "tideSecondaryPeriod",
                    .read = readBasePeriod,
                    .write = writeBasePeriod},
    PairedFieldRule{.id = "tidePeriodOffset",
                    .firstKey = "tidePrimaryPeriod",
                    .secondKey = "tideSecondaryPeriod",
                    .read = readPeriodOffset,
                    .write = writePeriodOffset,
                    .settle = keepPeriodsInOrder},
    PairedFieldRule{.id = "tideFoamStyle",
                    .firstKey = "tideFoamPersistence",
                    .secondKey = "tideFoamThreshold",
                    .read = readFoamStyle,
                    .write = writeFoamStyle},
};

} // namespace

const PairedFieldRule* findPairedFieldRule(std::string_view id)
{
    for (const PairedFieldRule& rule : rules)
        if (rule.id == id)
            return &rule;
    return nullptr;
}

} // namespace halcyonite::ui
