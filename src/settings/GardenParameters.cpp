#include "settings/GardenParameters.h"

#include <string>

namespace halcyonite {

GardenPlantStyle GardenInstance::plant() const
{
    const std::string text = plantRawValue.toStdString();
    return parseEnumOr(std::string_view(text), GardenPlantStyle::corgi);
}

void GardenInstance::setPlant(GardenPlantStyle style)
{
    const std::string_view raw = rawValue(style);
    plantRawValue = QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

std::vector<GardenInstance> defaultGardenInstances()
{
    return {GardenInstance{}};
}

} // namespace halcyonite
