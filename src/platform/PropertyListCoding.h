#pragma once

// Property lists to and from bytes and files. We write the binary form
// ("bplist00"), as other property-list tools expect of settings and scene
// files; we read the binary form and the XML form.
//
// Reading is defensive: the input may be a half-written file, a file from an
// older or newer version, or something hostile. The size is checked before a
// byte is read, nesting depth and the number of values are capped, every
// offset and length is checked against the input, and any problem comes back
// as an error text; nothing is trusted and nothing crashes.

#include "platform/Expected.h"
#include "platform/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace halcyonite::platform {

struct PropertyListLimits {
    // Readers never go deeper than this, whatever maxDepth asks.
    static constexpr int depthCeiling = 512;

    // Larger inputs are refused unread.
    std::size_t maxBytes = 64u * 1024u * 1024u;
    // A scalar at the root is depth 1; real files use a handful of levels.
    int maxDepth = 128;
    // Values in the decoded tree, counting a value each time it is referred
    // to (a binary list can refer to one value from many places).
    std::size_t maxValues = 1u << 20;
    // String and data bytes in the decoded tree, counted the same way.
    std::size_t maxPayloadBytes = 128u * 1024u * 1024u;
};

using Bytes = std::vector<std::uint8_t>;

// Binary property list. Fails for trees deeper than the default depth limit,
// strings that are not UTF-8 or hold a NUL character, and dates more than
// about 68 years from 2001 (dates keep microsecond precision).
Expected<Bytes> encodeBinaryPropertyList(const PropertyList& value);

// Whether encodeBinaryPropertyList would take the tree, without encoding it.
Status checkEncodable(const PropertyList& value);

// Binary or XML, told apart by the first bytes.
Expected<PropertyList> decodePropertyList(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits = {});

// Reads a whole file, refusing it unread when it is larger than the limit.
Expected<PropertyList> readPropertyListFile(const std::filesystem::path& path, const PropertyListLimits& limits = {});

// Encodes and replaces the file atomically (see AtomicFile.h).
Status writePropertyListFile(const std::filesystem::path& path, const PropertyList& value);

} // namespace halcyonite::platform
