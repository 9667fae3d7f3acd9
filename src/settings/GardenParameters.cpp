/*
 * Converts garden plants and the watering can to and from JSON, and maps a plant's stored text to
 * its style. One field table per record drives both directions, so writing and reading use the
 * same member names. A plant text that matches no style stays in the record as it is; only the
 * style derived from it falls back.
 */
#include "settings/GardenParameters.h"

#include "settings/RecordJsonFields.h"

#include <string>
#include <tuple>

namespace halcyonite {

namespace {

// The quoted names are the stored JSON keys: after renaming one, values saved under the old name
// are no longer found.
const auto instanceFields = std::tuple{
    jsonField("positionX", &GardenInstance::positionX),
    jsonField("positionY", &GardenInstance::positionY),
    jsonField("scale", &GardenInstance::scale),
    jsonField("leafGrowthScale", &GardenInstance::leafGrowthScale),
    jsonField("plantRawValue", &GardenInstance::plantRawValue),
    jsonField("vaseColorR", &GardenInstance::vaseColorR),
    jsonField("vaseColorG", &GardenInstance::vaseColorG),
    jsonField("vaseColorB", &GardenInstance::vaseColorB),
};

const auto wateringCanFields = std::tuple{
    jsonField("isVisible", &GardenWateringCan::isVisible), jsonField("positionX", &GardenWateringCan::positionX),
    jsonField("positionY", &GardenWateringCan::positionY), jsonField("scale", &GardenWateringCan::scale),
    jsonField("colorR", &GardenWateringCan::colorR),       jsonField("colorG", &GardenWateringCan::colorG),
    jsonField("colorB", &GardenWateringCan::colorB),
};

} // namespace

JsonValue toJson(const GardenInstance& instance)
{
    return encodeJsonFields(instance, instanceFields);
}

std::optional<JsonError> fromJson(const JsonValue& value, GardenInstance& instance)
{
    // Decoding into a fresh local also means an error leaves the caller's instance unchanged.
    GardenInstance decoded; // a missing member keeps the instance default
    if (auto error = decodeJsonFields(value, decoded, instanceFields, MissingMember::keepsDefault))
        return error;
    instance = std::move(decoded);
    return std::nullopt;
}

JsonValue toJson(const GardenWateringCan& can)
{
    return encodeJsonFields(can, wateringCanFields);
}

std::optional<JsonError> fromJson(const JsonValue& value, GardenWateringCan& can)
{
    return decodeJsonFields(value, can, wateringCanFields, MissingMember::isError);
}

GardenPlantStyle GardenInstance::plant() const
{
    // The match is exact: "mochi" gives mochi, but "Mochi" gives corgi. The string must outlive
    // the view made from it.
    const std::string text = plantRawValue.toStdString();
    return parseEnumOr(std::string_view(text), GardenPlantStyle::corgi);
}

void GardenInstance::setPlant(GardenPlantStyle style)
{
    // A style value outside the table has an empty raw value, which plant() then reads as corgi.
    const std::string_view raw = rawValue(style);
    plantRawValue = QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

std::vector<GardenInstance> defaultGardenInstances()
{
    // One entry makes the default selectedInstanceIndex of 0 a valid position.
    return {GardenInstance{}};
}

} // namespace halcyonite
