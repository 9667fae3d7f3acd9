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

} // namespace halcyonite
