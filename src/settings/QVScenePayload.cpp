/*
 * Codes a scene payload as a JSON object with five members and reads it back. The text functions
 * at the end wrap the value functions: encoding builds the JSON value and then writes it, decoding
 * parses the text and then fills the payload. Both directions must use the same member names,
 * since reading requires each of them.
 */
#include "settings/QVScenePayload.h"

#include "settings/JsonCoding.h"
#include "settings/JsonObjectReader.h"
#include "settings/JsonReader.h"
#include "settings/JsonWriter.h"

namespace halcyonite {

JsonValue toJson(const QVScenePayload& payload)
{
    JsonObject object;
    object.set("themeRawValue", payload.themeRawValue)
        .set("numbers", toJson(payload.numbers))
        .set("bools", toJson(payload.bools))
        .set("strings", toJson(payload.strings))
        .set("colors", toJson(payload.colors));
    return object;
}

std::optional<JsonError> fromJson(const JsonValue& value, QVScenePayload& out)
{
    QVScenePayload decoded;
    JsonObjectReader reader(value);
    reader.require("themeRawValue", decoded.themeRawValue)
        .require("numbers", decoded.numbers)
        .require("bools", decoded.bools)
        .require("strings", decoded.strings)
        .require("colors", decoded.colors);
    if (reader.error())
        return reader.error();
    // Assigned only after the error check, so a refused value leaves the caller's payload as it
    // was.
    out = std::move(decoded);
    return std::nullopt;
}

JsonResult<std::string> encodeScenePayload(const QVScenePayload& payload)
{
    return JsonWriter::write(toJson(payload));
}

JsonResult<QVScenePayload> decodeScenePayload(std::string_view json)
{
    auto value = JsonReader::read(json);
    if (!value)
        return value.error();
    return decodeJson<QVScenePayload>(*value);
}

} // namespace halcyonite
