/*
 * Turns the folder records into property list bytes and back. Encoding builds one dictionary per
 * record and hands the tree to the shared encoder together with the key order. Decoding walks the
 * tree and stops at the first record that does not fit, so a caller gets the whole list or an
 * error. The tolerant decoder runs the strict one first and then tries the encoder on each record,
 * so what it keeps is decided by the writer's own rules.
 */
#include "artwork/FolderAssignmentCoding.h"

#include "platform/OrderedPropertyListEncoding.h"
#include "platform/UnwritableRecords.h"

#include <array>
#include <string_view>

namespace halcyonite {

using platform::Expected;
using platform::PropertyList;

namespace {

// These spellings are repeated in the encoder and the decoder below, so renaming a key means
// changing all three.
constexpr std::array<std::string_view, 5> fieldOrder{"folderPath", "folderName", "iconID", "iconScale", "bookmarkData"};

// Turns the loop's index from 0 into a position from 1: index 0 with the key iconID gives: record
// 1 "iconID".
std::string where(std::size_t index, std::string_view key)
{
    return "record " + std::to_string(index + 1) + " \"" + std::string(key) + "\"";
}

} // namespace

Expected<platform::Bytes> encodeFolderAssignments(std::span<const FolderAssignment> assignments)
{
    PropertyList::Array records;
    for (const auto& record : assignments) {
        PropertyList::Dictionary dictionary{{"folderPath", PropertyList(record.folderPath)},
                                            {"folderName", PropertyList(record.folderName)},
                                            {"iconScale", PropertyList(record.iconScale)}};
        // An empty optional leaves its key out; an empty string is still a value and is written.
        if (record.iconID)
            dictionary.emplace("iconID", PropertyList(*record.iconID));
        if (record.bookmarkData)
            dictionary.emplace("bookmarkData", PropertyList(*record.bookmarkData));
        records.emplace_back(std::move(dictionary));
    }
    return platform::encodeBinaryPropertyListInKeyOrder(PropertyList(std::move(records)), fieldOrder);
}

Expected<std::vector<FolderAssignment>> decodeFolderAssignments(std::span<const std::uint8_t> bytes)
{
    using Result = Expected<std::vector<FolderAssignment>>;
    platform::PropertyListLimits limits;
    // 16 MiB, the same bound the store puts on reading the file; raising one without the other has
    // no effect on what loads.
    limits.maxBytes = 16u * 1024u * 1024u;
    auto tree = platform::decodePropertyList(bytes, limits);
    if (!tree)
        return Result::failure(tree.error());
    const auto* array = tree->asArray();
    if (!array)
        return Result::failure(std::string("the root is a ") + PropertyList::typeName(tree->type()) + ", not an array");
    std::vector<FolderAssignment> records;
    records.reserve(array->size());
    for (std::size_t i = 0; i < array->size(); ++i) {
        const PropertyList& item = (*array)[i];
        if (!item.asDictionary())
            return Result::failure("record " + std::to_string(i + 1) + " is not a dictionary");
        FolderAssignment record;
        const auto* path = item.find("folderPath");
        const auto* name = item.find("folderName");
        const auto* scale = item.find("iconScale");
        if (!path || !path->asString())
            return Result::failure(where(i, "folderPath") + " is missing or not a string");
        if (!name || !name->asString())
            return Result::failure(where(i, "folderName") + " is missing or not a string");
        if (!scale || !scale->asReal())
            return Result::failure(where(i, "iconScale") + " is missing or not a real number");
        record.folderPath = *path->asString();
        record.folderName = *name->asString();
        record.iconScale = *scale->asReal();
        // A missing key is fine, but one of the wrong type fails the file instead of being read as
        // none, so a later save cannot silently erase it.
        if (const auto* icon = item.find("iconID")) {
            if (!icon->asString())
                return Result::failure(where(i, "iconID") + " is not a string");
            record.iconID = *icon->asString();
        }
        if (const auto* bookmark = item.find("bookmarkData")) {
            if (!bookmark->asData())
                return Result::failure(where(i, "bookmarkData") + " is not data");
            record.bookmarkData = *bookmark->asData();
        }
        records.push_back(std::move(record));
    }
    return records;
}

Expected<WritableFolderAssignments> decodeWritableFolderAssignments(std::span<const std::uint8_t> bytes)
{
    auto records = decodeFolderAssignments(bytes);
    if (!records)
        return Expected<WritableFolderAssignments>::failure(records.error());
    WritableFolderAssignments writable{std::move(*records), {}};
    // Each record is encoded alone, so a refusal belongs to that record and not to a neighbour.
    // With three records of which the second is refused, the first and third stay and dropped
    // holds 2.
    writable.dropped = platform::removeUnwritableRecords(writable.records, [](const FolderAssignment& record) {
        return encodeFolderAssignments({&record, 1}).ok();
    });
    return writable;
}

} // namespace halcyonite
