/*
 * Carries a ScenePayload to JSON text and back in two steps, with a JsonValue in between. toJson
 * and fromJson handle the object's members, while encodeScenePayload and decodeScenePayload add
 * the writing and parsing of text. A member added to one direction has to be added to the other.
 */
#include "settings/ScenePayload.h"

#include "settings/JsonCoding.h"
#include "settings/JsonObjectReader.h"
#include "settings/JsonReader.h"
#include "settings/JsonWriter.h"

namespace halcyonite {

JsonValue toJson(const ScenePayload& payload)
{
    JsonObject object;
    object.set("themeRawValue", payload.themeRawValue)
        .set("numbers", toJson(payload.numbers))
        .set("bools", toJson(payload.bools))
        .set("strings", toJson(payload.strings))
        .set("colors", toJson(payload.colors));
    return object;
}

std::optional<JsonError> fromJson(const JsonValue& value, ScenePayload& out)
{
    ScenePayload decoded;
    JsonObjectReader reader(value);
    reader.require("themeRawValue", decoded.themeRawValue)
        .require("numbers", decoded.numbers)
        .require("bools", decoded.bools)
        .require("strings", decoded.strings)
        .require("colors", decoded.colors);
    // One check after the whole chain covers all five members.
    if (reader.error())
        return reader.error();
    out = std::move(decoded);
    return std::nullopt;
}

JsonResult<std::string> encodeScenePayload(const ScenePayload& payload)
{
    return JsonWriter::write(toJson(payload));
}

JsonResult<ScenePayload> decodeScenePayload(std::string_view json)
{
    auto value = JsonReader::read(json);
    // Text that does not parse stops here with the reader's error; a parsed value of the wrong
    // shape is refused by the decoding below.
    if (!value)
        return value.error();
    return decodeJson<ScenePayload>(*value);
}

} // namespace halcyonite
