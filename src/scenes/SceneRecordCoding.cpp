/*
 * Turns scene records, their payloads and exchange files into property-list trees and bytes, and
 * back. Writing builds a tree with the toPropertyList functions, each nesting the one below it,
 * and then encodes the tree with its keys in a fixed order. Reading decodes the bytes to a tree
 * and walks it with field readers that carry the path of the value being read, so an error can say
 * where it arose. Library lists and exchange files share the same record code, and decoding stops
 * at the first record that fails.
 */
#include "scenes/SceneRecordCoding.h"

#include "platform/OrderedPropertyListEncoding.h"
#include "platform/UnwritableRecords.h"
#include "scenes/PropertyListFieldReader.h"
#include "scenes/SceneIdText.h"

#include <array>
#include <string_view>

namespace halcyonite {

using platform::Expected;
using platform::PropertyList;

namespace {

// Every record's keys, in field order: exchange file, record, payload.
constexpr std::array<std::string_view, 14> fieldOrder{
    "version", "scene",           "previewJPEGData", "id",      "name",  "createdAt", "updatedAt",
    "payload", "previewFileName", "themeRawValue",   "numbers", "bools", "strings",   "colors",
};

// Chooses the conversion by value type at compile time. Floats, alone or in a colour's list, are
// widened to double, which holds every float exactly, so no precision is lost on the way out; the
// other types are passed to PropertyList as they are.
template <typename T>
PropertyList mapToPropertyList(const ScenePayload::Map<T>& map)
{
    PropertyList::Dictionary dictionary;
    for (const auto& [key, value] : map) {
        if constexpr (std::is_same_v<T, float>) {
            dictionary.emplace(key, PropertyList(static_cast<double>(value)));
        } else if constexpr (std::is_same_v<T, std::vector<float>>) {
            PropertyList::Array components;
            components.reserve(value.size());
            for (float component : value)
                components.emplace_back(static_cast<double>(component));
            dictionary.emplace(key, PropertyList(std::move(components)));
        } else {
            dictionary.emplace(key, PropertyList(value));
        }
    }
    return PropertyList(std::move(dictionary));
}

// All five members are required, even when a map has no entries. The reader is asked for its error
// once, after the whole chain. On failure `out` may be partly filled, so callers must drop it, as
// the two here do.
platform::Status decodePayload(const PropertyList& value, const std::string& path, ScenePayload& out)
{
    PropertyListFieldReader reader(value, path);
    reader.require("themeRawValue", out.themeRawValue)
        .require("numbers", out.numbers)
        .require("bools", out.bools)
        .require("strings", out.strings)
        .require("colors", out.colors);
    return reader.ok() ? platform::Status{} : platform::Status::failure(reader.error());
}

Expected<SceneRecord> decodeRecord(const PropertyList& value, const std::string& path)
{
    using Result = Expected<SceneRecord>;
    SceneRecord record;
    PropertyListFieldReader reader(value, path);
    std::string idText;
    reader.require("id", idText);
    // The id is parsed only once its text has been read. Without this check a missing id would be
    // reported as an empty text that is not a UUID, hiding the reader's own error.
    if (reader.ok()) {
        auto id = parseSceneId(idText);
        if (!id)
            return Result::failure(plist_fields::join(path, "id") + ": \"" + idText + "\" is not a UUID");
        record.id = *id;
    }
    reader.require("name", record.name).require("createdAt", record.createdAt).require("updatedAt", record.updatedAt);
    if (!reader.ok())
        return Result::failure(reader.error());
    // The payload is fetched as a raw member because it has its own decoder, which continues the
    // path so that an error inside it still names the record.
    const PropertyList* payload = reader.member("payload", true);
    if (!payload)
        return Result::failure(reader.error());
    if (auto status = decodePayload(*payload, plist_fields::join(path, "payload"), record.payload); !status)
        return Result::failure(status.error());
    reader.optional("previewFileName", record.previewFileName);
    if (!reader.ok())
        return Result::failure(reader.error());
    return record;
}

// One flat key list can serve the exchange file, the record and the payload because no key name
// occurs in two of them. A key added to a toPropertyList function below needs its place in that
// list as well.
Expected<platform::Bytes> encodeInFieldOrder(const PropertyList& value)
{
    return platform::encodeBinaryPropertyListInKeyOrder(value, fieldOrder);
}

} // namespace

PropertyList toPropertyList(const ScenePayload& payload)
{
    return PropertyList::Dictionary{
        {"themeRawValue", PropertyList(payload.themeRawValue)},
        {"numbers", mapToPropertyList(payload.numbers)},
        {"bools", mapToPropertyList(payload.bools)},
        {"strings", mapToPropertyList(payload.strings)},
        {"colors", mapToPropertyList(payload.colors)},
    };
}

PropertyList toPropertyList(const SceneRecord& record)
{
    PropertyList::Dictionary dictionary{
        {"id", PropertyList(sceneIdText(record.id))},  {"name", PropertyList(record.name)},
        {"createdAt", PropertyList(record.createdAt)}, {"updatedAt", PropertyList(record.updatedAt)},
        {"payload", toPropertyList(record.payload)},
    };
    // A scene without a preview is written without the key, not with an empty text; decodeRecord
    // reads the field as optional to match.
    if (record.previewFileName)
        dictionary.emplace("previewFileName", PropertyList(*record.previewFileName));
    return dictionary;
}

PropertyList toPropertyList(const SceneExchangeFile& file)
{
    PropertyList::Dictionary dictionary{
        {"version", PropertyList(file.version)},
        {"scene", toPropertyList(file.scene)},
    };
    if (file.previewJPEGData)
        dictionary.emplace("previewJPEGData", PropertyList(*file.previewJPEGData));
    return dictionary;
}

Expected<ScenePayload> scenePayloadFromPropertyList(const PropertyList& value)
{
    ScenePayload payload;
    if (auto status = decodePayload(value, "", payload); !status)
        return Expected<ScenePayload>::failure(status.error());
    return payload;
}

Expected<SceneRecord> sceneRecordFromPropertyList(const PropertyList& value)
{
    return decodeRecord(value, "");
}

Expected<SceneExchangeFile> sceneExchangeFileFromPropertyList(const PropertyList& value)
{
    using Result = Expected<SceneExchangeFile>;
    SceneExchangeFile file;
    PropertyListFieldReader reader(value, "");
    reader.require("version", file.version);
    const PropertyList* scene = reader.member("scene", true);
    // This check covers both the version and the scene, and must come before `scene` is
    // dereferenced below, as the pointer is null when the member is missing. The version is only
    // read here, not compared with anything.
    if (!reader.ok())
        return Result::failure(reader.error());
    auto record = decodeRecord(*scene, "scene");
    if (!record)
        return Result::failure(record.error());
    file.scene = std::move(*record);
    reader.optional("previewJPEGData", file.previewJPEGData);
    if (!reader.ok())
        return Result::failure(reader.error());
    return file;
}

Expected<platform::Bytes> encodeSceneRecords(std::span<const SceneRecord> records)
{
    PropertyList::Array array;
    array.reserve(records.size());
    for (const auto& record : records)
        array.push_back(toPropertyList(record));
    return encodeInFieldOrder(PropertyList(std::move(array)));
}

Expected<std::vector<SceneRecord>> decodeSceneRecords(std::span<const std::uint8_t> bytes)
{
    using Result = Expected<std::vector<SceneRecord>>;
    auto tree = platform::decodePropertyList(bytes);
    if (!tree)
        return Result::failure(tree.error());
    const auto* array = tree->asArray();
    if (!array)
        return Result::failure(plist_fields::mismatch("", "an array of scenes", *tree));
    std::vector<SceneRecord> records;
    records.reserve(array->size());
    for (std::size_t i = 0; i < array->size(); ++i) {
        // The index goes into the path counted from zero, so an error in the third scene is
        // reported under "[2]". That one error fails the whole list; the scenes already decoded
        // are not returned.
        auto record = decodeRecord((*array)[i], "[" + std::to_string(i) + "]");
        if (!record)
            return Result::failure(record.error());
        records.push_back(std::move(*record));
    }
    return records;
}

// Reading can succeed for a record that cannot be encoded again, and a single such record would
// make every later write of the whole list fail. Each decoded record is therefore test-encoded,
// and those that fail are taken out and reported in `dropped`. Bytes that cannot be decoded are
// still an error for the whole call.
Expected<WritableSceneRecords> decodeWritableSceneRecords(std::span<const std::uint8_t> bytes)
{
    auto records = decodeSceneRecords(bytes);
    if (!records)
        return Expected<WritableSceneRecords>::failure(records.error());
    WritableSceneRecords writable{std::move(*records), {}};
    writable.dropped = platform::removeUnwritableRecords(writable.scenes, [](const SceneRecord& record) {
        // The record is encoded as a list of one, through the same function that writes the full
        // list, so a failure can only be its own and not a neighbour's.
        return encodeSceneRecords({&record, 1}).ok();
    });
    return writable;
}

Expected<platform::Bytes> encodeSceneExchangeFile(const SceneExchangeFile& file)
{
    return encodeInFieldOrder(toPropertyList(file));
}

Expected<SceneExchangeFile> decodeSceneExchangeFile(std::span<const std::uint8_t> bytes)
{
    auto tree = platform::decodePropertyList(bytes);
    if (!tree)
        return Expected<SceneExchangeFile>::failure(tree.error());
    return sceneExchangeFileFromPropertyList(*tree);
}

} // namespace halcyonite
