#pragma once
// "FolderAssignments.plist": a binary property list whose root is an array
// with one dictionary per record, keys in field order ("folderPath",
// "folderName", "iconID", "iconScale", "bookmarkData"). "iconID" and
// "bookmarkData" are written only when present and read as none when
// missing; the other three are required. Any other shape fails as a whole,
// with a sentence saying where.

#include "artwork/FolderAssignment.h"
#include "platform/Expected.h"
#include "platform/PropertyListCoding.h"

#include <span>
#include <vector>

namespace halcyonite {

platform::Expected<platform::Bytes> encodeFolderAssignments(std::span<const FolderAssignment> assignments);
platform::Expected<std::vector<FolderAssignment>> decodeFolderAssignments(std::span<const std::uint8_t> bytes);

// The file as the store keeps it: the decoded records less those the writer
// would refuse (a NUL character in a text), which kept would make every
// later save fail. `dropped` gives their positions, counted from 1. What
// this gives always encodes.
struct WritableFolderAssignments {
    std::vector<FolderAssignment> records;
    std::vector<std::size_t> dropped;
};
platform::Expected<WritableFolderAssignments> decodeWritableFolderAssignments(std::span<const std::uint8_t> bytes);

} // namespace halcyonite
