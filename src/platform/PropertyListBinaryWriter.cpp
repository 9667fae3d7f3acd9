// encodeBinaryPropertyList and checkEncodable (declared in
// PropertyListCoding.h): the tree is checked for what the format or the
// encoder cannot carry, then libplist writes it.

#include "platform/PropertyListCoding.h"

#include "platform/Utf8.h"

#include <cmath>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <string>

namespace halcyonite::platform {

namespace {

struct Failure {
    std::string message;
};

struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPointer = std::unique_ptr<void, PlistDeleter>;

void requireText(const std::string& text, const char* what)
{
    if (!utf8::isValid(text))
        throw Failure{std::string(what) + " is not valid UTF-8"};
    // The encoder takes C strings and would cut the text short.
    if (text.find('\0') != std::string::npos)
        throw Failure{std::string(what) + " holds a NUL character"};
}

void requireDate(double secondsSince2001)
{
    // The encoder takes whole seconds and microseconds as 32-bit numbers.
    if (!std::isfinite(secondsSince2001)
        || std::fabs(std::trunc(secondsSince2001)) >= std::numeric_limits<std::int32_t>::max() - 1)
        throw Failure{"a date is out of range"};
}

void requireDepth(int depth)
{
    if (depth > PropertyListLimits{}.maxDepth)
        throw Failure{"nested deeper than " + std::to_string(PropertyListLimits{}.maxDepth) + " levels"};
}

void check(const PropertyList& value, int depth)
{
    requireDepth(depth);
    if (const std::string* text = value.asString())
        requireText(*text, "a string");
    else if (const PropertyList::Date* date = value.asDate())
        requireDate(date->secondsSince2001);
    else if (const PropertyList::Array* array = value.asArray())
        for (const PropertyList& item : *array)
            check(item, depth + 1);
    else if (const PropertyList::Dictionary* dictionary = value.asDictionary())
        for (const auto& [key, item] : *dictionary) {
            requireText(key, "a dictionary key");
            check(item, depth + 1);
        }
}

plist_t makeDate(double secondsSince2001)
{
    requireDate(secondsSince2001);
    double whole = std::trunc(secondsSince2001);
    auto microseconds = std::llround((secondsSince2001 - whole) * 1e6);
    if (std::llabs(microseconds) >= 1000000) {
        whole += microseconds > 0 ? 1 : -1;
        microseconds = 0;
    }
    return plist_new_date(static_cast<std::int32_t>(whole), static_cast<std::int32_t>(microseconds));
}

PlistPointer makeNode(const PropertyList& value, int depth);

plist_t makeArray(const PropertyList::Array& array, int depth)
{
    PlistPointer node(plist_new_array());
    for (const PropertyList& item : array)
        plist_array_append_item(node.get(), makeNode(item, depth + 1).release());
    return node.release();
}

plist_t makeDictionary(const PropertyList::Dictionary& dictionary, int depth)
{
    PlistPointer node(plist_new_dict());
    for (const auto& [key, item] : dictionary) {
        requireText(key, "a dictionary key");
        plist_dict_set_item(node.get(), key.c_str(), makeNode(item, depth + 1).release());
    }
    return node.release();
}

PlistPointer makeNode(const PropertyList& value, int depth)
{
    requireDepth(depth);
    switch (value.type()) {
    case PropertyList::Type::boolean: return PlistPointer(plist_new_bool(*value.asBool() ? 1 : 0));
    case PropertyList::Type::integer:
        // Written as eight bytes when negative, which readers take as signed.
        return PlistPointer(plist_new_uint(static_cast<std::uint64_t>(*value.asInteger())));
    case PropertyList::Type::real: return PlistPointer(plist_new_real(*value.asReal()));
    case PropertyList::Type::string:
        requireText(*value.asString(), "a string");
        return PlistPointer(plist_new_string(value.asString()->c_str()));
    case PropertyList::Type::date: return PlistPointer(makeDate(value.asDate()->secondsSince2001));
    case PropertyList::Type::data: {
        const PropertyList::Data& data = *value.asData();
        return PlistPointer(plist_new_data(reinterpret_cast<const char*>(data.data()), data.size()));
    }
    case PropertyList::Type::array: return PlistPointer(makeArray(*value.asArray(), depth));
    case PropertyList::Type::dictionary: return PlistPointer(makeDictionary(*value.asDictionary(), depth));
    }
    throw Failure{"unknown value type"};
}

} // namespace

Status checkEncodable(const PropertyList& value)
{
    try {
        check(value, 1);
        return {};
    } catch (const Failure& failure) {
        return Status::failure("property list: " + failure.message);
    }
}

Expected<Bytes> encodeBinaryPropertyList(const PropertyList& value)
{
    try {
        PlistPointer root = makeNode(value, 1);
        char* bytes = nullptr;
        std::uint32_t length = 0;
        plist_to_bin(root.get(), &bytes, &length);
        if (!bytes)
            return Expected<Bytes>::failure("property list: the encoder failed");
        Bytes result(reinterpret_cast<std::uint8_t*>(bytes), reinterpret_cast<std::uint8_t*>(bytes) + length);
        plist_to_bin_free(bytes);
        return result;
    } catch (const Failure& failure) {
        return Expected<Bytes>::failure("property list: " + failure.message);
    }
}

} // namespace halcyonite::platform
