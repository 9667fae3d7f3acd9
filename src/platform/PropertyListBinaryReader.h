#pragma once

// Reads the binary property-list form ("bplist00") without trusting it: every
// offset, length and reference is checked against the input before use, and
// the limits bound depth, value count and decoded size, so a loop of
// references or a small file that expands into billions of values is an
// error, not a hang. Used by decodePropertyList (PropertyListCoding.h).

#include "platform/Expected.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListCoding.h"

#include <cstdint>
#include <span>

namespace halcyonite::platform {

Expected<PropertyList> readBinaryPropertyList(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits);

} // namespace halcyonite::platform
