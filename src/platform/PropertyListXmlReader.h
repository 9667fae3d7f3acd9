#pragma once

// Reads the XML property-list form. A quick pass over the text first checks
// what the XML parser would not: nesting depth, the number of values, that no
// document type declares entities, and that every integer, real, date and
// data element holds what its name says (the parser would read "010" as
// octal and turn "abc" into a quiet zero). Only text that passes is parsed,
// with the C locale, so "1.5" is one and a half whatever the user's language.
// Dates must lie between 1933 and 2068, the span the parser hands back.
// Used by decodePropertyList (PropertyListCoding.h).

#include "platform/Expected.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListCoding.h"

#include <cstdint>
#include <span>

namespace halcyonite::platform {

// True when the bytes start like an XML document (after an optional
// byte-order mark and white space).
bool looksLikeXmlPropertyList(std::span<const std::uint8_t> bytes);

Expected<PropertyList> readXmlPropertyList(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits);

} // namespace halcyonite::platform
