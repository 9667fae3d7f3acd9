#pragma once
// Garden values the overlay tests build their gardens from.

#include "settings/GardenParameters.h"

namespace halcyonite::testing {

// A plant of scale 1 at a garden position.
inline GardenInstance plantAt(float x, float y, GardenPlantStyle style = GardenPlantStyle::corgi)
{
    GardenInstance plant;
    plant.positionX = x;
    plant.positionY = y;
    plant.scale = 1.0f;
    plant.setPlant(style);
    return plant;
}

} // namespace halcyonite::testing
