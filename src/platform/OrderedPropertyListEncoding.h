#pragma once
// Binary property lists whose dictionaries list their keys in a record's
// field order ("id", "name", "createdAt", …) instead of sorted order, so a
// file reads the way its record is declared. Readers do not depend on
// the order; it is for people looking at the file.
//
// The platform encoder checks the tree first (and its error is passed on);
// then every dictionary is written with the keys named in `keyOrder` first,
// in that order, and every other key after them in sorted order.

#include "platform/Expected.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListCoding.h"

#include <span>
#include <string_view>

namespace halcyonite::platform {

Expected<Bytes> encodeBinaryPropertyListInKeyOrder(const PropertyList& value,
                                                   std::span<const std::string_view> keyOrder);

} // namespace halcyonite::platform
