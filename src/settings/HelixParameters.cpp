/*
 * Converts one helix instance to and from a JSON object. A single table pairs each JSON member
 * name with a pointer to the struct member, and both directions walk that table, so the names used
 * for writing and reading cannot drift apart.
 */
#include "settings/HelixParameters.h"

#include "settings/RecordJsonFields.h"

#include <tuple>

namespace halcyonite {

namespace {

// The functions below name no fields themselves, so a member added to HelixInstance needs an entry
// here as well.
const auto instanceFields = std::tuple{
    jsonField("positionX", &HelixInstance::positionX),
    jsonField("positionY", &HelixInstance::positionY),
    jsonField("radius", &HelixInstance::radius),
    jsonField("pitch", &HelixInstance::pitch),
    jsonField("strandThickness", &HelixInstance::strandThickness),
    jsonField("twistSpeed", &HelixInstance::twistSpeed),
    jsonField("phaseOffset", &HelixInstance::phaseOffset),
    jsonField("rotation", &HelixInstance::rotation),
    jsonField("depthShading", &HelixInstance::depthShading),
    jsonField("wobble", &HelixInstance::wobble),
    jsonField("strandColorR", &HelixInstance::strandColorR),
    jsonField("strandColorG", &HelixInstance::strandColorG),
    jsonField("strandColorB", &HelixInstance::strandColorB),
};

} // namespace

JsonValue toJson(const HelixInstance& instance)
{
    return encodeJsonFields(instance, instanceFields);
}

std::optional<JsonError> fromJson(const JsonValue& value, HelixInstance& instance)
{
    return decodeJsonFields(value, instance, instanceFields, MissingMember::isError);
}

} // namespace halcyonite
