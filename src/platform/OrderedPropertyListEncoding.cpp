#include "platform/OrderedPropertyListEncoding.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace halcyonite::platform {

namespace {

struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPointer = std::unique_ptr<void, PlistDeleter>;

std::size_t rank(std::string_view key, std::span<const std::string_view> keyOrder)
{
    auto found = std::find(keyOrder.begin(), keyOrder.end(), key);
    return static_cast<std::size_t>(found - keyOrder.begin());
}

// The same whole seconds and microseconds the platform encoder hands the
// library for a date, so both write the same bytes for it.
plist_t makeDate(double secondsSince2001)
{
    double whole = std::trunc(secondsSince2001);
    auto microseconds = std::llround((secondsSince2001 - whole) * 1e6);
    if (std::llabs(microseconds) >= 1000000) {
        whole += microseconds > 0 ? 1 : -1;
        microseconds = 0;
    }
    return plist_new_date(static_cast<std::int32_t>(whole), static_cast<std::int32_t>(microseconds));
}

// The tree has passed the platform encoder's checks (valid UTF-8 without NUL
// characters, depth, date range), so nothing here can fail.
plist_t makeNode(const PropertyList& value, std::span<const std::string_view> keyOrder)
{
    using Type = PropertyList::Type;
    switch (value.type()) {
    case Type::boolean: return plist_new_bool(*value.asBool() ? 1 : 0);
    case Type::integer: return plist_new_uint(static_cast<std::uint64_t>(*value.asInteger()));
    case Type::real: return plist_new_real(*value.asReal());
    case Type::string: return plist_new_string(value.asString()->c_str());
    case Type::date: return makeDate(value.asDate()->secondsSince2001);
    case Type::data: {
        const auto& data = *value.asData();
        return plist_new_data(reinterpret_cast<const char*>(data.data()), data.size());
    }
    case Type::array: {
        plist_t array = plist_new_array();
        for (const auto& item : *value.asArray())
            plist_array_append_item(array, makeNode(item, keyOrder));
        return array;
    }
    case Type::dictionary: {
        const auto& dictionary = *value.asDictionary();
        std::vector<const std::string*> keys;
        keys.reserve(dictionary.size());
        for (const auto& entry : dictionary)
            keys.push_back(&entry.first);
        std::stable_sort(keys.begin(), keys.end(), [&](const std::string* a, const std::string* b) {
            return rank(*a, keyOrder) < rank(*b, keyOrder);
        });
        plist_t node = plist_new_dict();
        for (const std::string* key : keys)
            plist_dict_set_item(node, key->c_str(), makeNode(dictionary.find(*key)->second, keyOrder));
        return node;
    }
    }
    return plist_new_bool(0);
}

} // namespace

Expected<Bytes> encodeBinaryPropertyListInKeyOrder(const PropertyList& value,
                                                   std::span<const std::string_view> keyOrder)
{
    using Result = Expected<Bytes>;
    // The platform encoder checks what the format cannot carry; its bytes
    // are only the sorted form of the same list.
    if (auto checked = encodeBinaryPropertyList(value); !checked)
        return checked;
    PlistPointer root(makeNode(value, keyOrder));

    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    if (!bytes)
        return Result::failure("property list: the encoder failed");
    Bytes result(reinterpret_cast<std::uint8_t*>(bytes), reinterpret_cast<std::uint8_t*>(bytes) + length);
    plist_to_bin_free(bytes);
    return result;
}

} // namespace halcyonite::platform
