#pragma once
// Scene records, lists of them and scene exchange files as property lists.
//
// Encoding writes each record's fields under their own names, in field
// order; an absent optional field (previewFileName, previewJPEGData) is left
// out, never written as a null; the payload's four maps are always written,
// also when empty. The id is its upper-case hyphenated text, times are
// property-list dates, floats reals, the preview bytes one data value and
// the version an integer.
//
// Decoding needs every field that is not optional, with the right kind; the
// first missing key or wrong kind fails the whole record, and with it the
// list or file around it (the error names the path to the value). Unknown
// keys are ignored, and nothing is checked beyond the kinds: any theme text,
// any name, any date. The exchange file's version is not checked here; the
// importer does that.

#include "platform/Expected.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListCoding.h"
#include "scenes/SceneExchangeFile.h"
#include "scenes/SceneRecord.h"
#include "settings/ScenePayload.h"

#include <span>
#include <vector>

namespace halcyonite {

platform::PropertyList toPropertyList(const ScenePayload& payload);
platform::PropertyList toPropertyList(const SceneRecord& record);
platform::PropertyList toPropertyList(const SceneExchangeFile& file);

platform::Expected<ScenePayload> scenePayloadFromPropertyList(const platform::PropertyList& value);
platform::Expected<SceneRecord> sceneRecordFromPropertyList(const platform::PropertyList& value);
platform::Expected<SceneExchangeFile> sceneExchangeFileFromPropertyList(const platform::PropertyList& value);

// The library and starter files: a binary property list holding an array of
// records in library order.
platform::Expected<platform::Bytes> encodeSceneRecords(std::span<const SceneRecord> records);
platform::Expected<std::vector<SceneRecord>> decodeSceneRecords(std::span<const std::uint8_t> bytes);

// The library or starter file as the store keeps it: the decoded records
// less those the writer would refuse (a NUL character in a text, a date out
// of range), which kept would make every later save of the library fail.
// `dropped` gives their positions in the file, counted from 1. What this
// gives always encodes.
struct WritableSceneRecords {
    std::vector<SceneRecord> scenes;
    std::vector<std::size_t> dropped;
};
platform::Expected<WritableSceneRecords> decodeWritableSceneRecords(std::span<const std::uint8_t> bytes);

// A .hyx file: the binary property list of one exchange record.
platform::Expected<platform::Bytes> encodeSceneExchangeFile(const SceneExchangeFile& file);
platform::Expected<SceneExchangeFile> decodeSceneExchangeFile(std::span<const std::uint8_t> bytes);

} // namespace halcyonite
