#pragma once
// Plants for the garden board tests.

#include "settings/GardenParameters.h"

namespace halcyonite::testing {

inline GardenInstance gardenPlantAt(float x, float y, float scale = 0.9f, float leaf = 0.7f)
{
    GardenInstance plant;
    plant.positionX = x;
    plant.positionY = y;
    plant.scale = scale;
    plant.leafGrowthScale = leaf;
    return plant;
}

} // namespace halcyonite::testing
