#pragma once

// Reads the XML property-list form. A quick pass over the text first checks
// what the XML parser would not: nesting depth, the number of values, that
// integers fit in 64 bits, and that no document type declares entities. Only
// text that passes is parsed, with the C locale, so "1.5" is one and a half
// whatever the user's language. Used by decodePropertyList
// (PropertyListCoding.h).

#include "platform/Expected.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListCoding.h"

#include <cstdint>
#include <span>

namespace halcyonite::platform {

// True when the bytes start like an XML document (after an optional
// byte-order mark and white space).
bool looksLikeXmlPropertyList(std::span<const std::uint8_t> bytes);

Expected<PropertyList> readXmlPropertyList(std::span<const std::uint8_t> bytes,
                                           const PropertyListLimits& limits);

} // namespace halcyonite::platform
