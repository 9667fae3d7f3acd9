/*
 * Reads a payload leniently: once the text has proved to be an object with a text theme, each map
 * is decoded entry by entry, and what fails is listed by path instead of ending the read.
 */
#include "settings/ScenePayloadSalvage.h"

#include "settings/JsonCoding.h"
#include "settings/JsonReader.h"

namespace halcyonite {

namespace {

template <typename T>
void salvageMap(const JsonValue& root, std::string_view name, ScenePayload::Map<T>& out,
                std::vector<std::string>& skipped)
{
    const JsonValue* member = root.find(name);
    const JsonObject* entries = member ? member->object() : nullptr;
    if (!entries) {
        skipped.emplace_back(name);
        return;
    }
    for (const JsonMember& entry : *entries) {
        // Made afresh for each entry, so nothing of a failed decode carries over into the next
        // one.
        T value{};
        // fromJson returns an error or nothing, so the true branch is the failure: a text under
        // "speed" in numbers adds "numbers.speed" to the skipped paths.
        if (fromJson(entry.value, value))
            skipped.push_back(std::string(name) + "." + entry.key);
        else
            out.insert_or_assign(entry.key, std::move(value));
    }
}

} // namespace

std::optional<SalvagedScenePayload> salvageScenePayload(std::string_view json)
{
    const auto root = JsonReader::read(json);
    if (!root || !root->isObject())
        return std::nullopt;
    const JsonValue* theme = root->find("themeRawValue");
    if (!theme || !theme->string())
        return std::nullopt;
    SalvagedScenePayload salvaged;
    salvaged.payload.themeRawValue = *theme->string();
    salvageMap(*root, "numbers", salvaged.payload.numbers, salvaged.skipped);
    salvageMap(*root, "bools", salvaged.payload.bools, salvaged.skipped);
    salvageMap(*root, "strings", salvaged.payload.strings, salvaged.skipped);
    salvageMap(*root, "colors", salvaged.payload.colors, salvaged.skipped);
    return salvaged;
}

} // namespace halcyonite
