#include "ui/panels/PairedFieldRules.h"

#include <algorithm>
#include <array>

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

std::pair<float, float> writeMeshScale(float m)
{
    return {meshDensityBase + meshDensitySpan * m, meshHoleTop - meshHoleSpan * m};
}

// Physics Response r in 0…2: neighbour coupling is r, damping 2.0…0.6 falls.
float readPhysicsResponse(float neighborEffect, float damping)
{
    return 0.6f * neighborEffect + 0.4f * (2.0f - damping) / 0.7f;
}

std::pair<float, float> writePhysicsResponse(float r)
{
    return {r, 2.0f - 0.7f * r};
}

constexpr std::array rules{
    PairedFieldRule{"netMeshScale", "netDensity", "netHoleSize", 0, 1, readMeshScale, writeMeshScale},
    PairedFieldRule{"netPhysicsResponse", "netNeighborEffect", "netDamping", 0, 2, readPhysicsResponse,
                    writePhysicsResponse},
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
