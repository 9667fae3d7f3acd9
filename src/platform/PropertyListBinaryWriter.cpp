// encodeBinaryPropertyList and checkEncodable (declared in
// PropertyListCoding.h): the tree is checked for what the format or the
// encoder cannot carry, then libplist writes it.

#include "platform/PropertyListCoding.h"

#include "platform/Utf8.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <plist/plist.h>
#include <string>

namespace halcyonite::platform {

namespace {

// Thrown by the checks and node builders below, and turned into a failed result by the two public
// functions.
struct Failure {
    std::string message;
};

// Frees a whole libplist tree through its root, so a throw midway through encoding releases what
// was built so far.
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

// The encoder takes a date as whole seconds and microseconds, each a 32-bit
// number: 1932 to 2069.
bool fitsEncoderNumbers(double secondsSince2001)
{
    // The margin leaves room for makeDate() to round the seconds up by one: the largest accepted
    // whole part, 2147483645, can become 2147483646 and still fit in 32 bits.
    return std::fabs(std::trunc(secondsSince2001)) < std::numeric_limits<std::int32_t>::max() - 1;
}

// A date outside those years, as the text of an XML date ("0001-01-01T00:00:00Z"),
// which the library reads into the same eight-byte real a binary list holds.
// The text has whole seconds and years 1 to 9999 only; another date has none.
std::optional<std::string> xmlDateText(double secondsSince2001)
{
    using namespace std::chrono;
    if (!std::isfinite(secondsSince2001) || secondsSince2001 != std::trunc(secondsSince2001))
        return std::nullopt;
    constexpr sys_days epoch = year{2001} / January / 1;
    // Both bounds are seconds from 2001, negative for year 1. Testing against them first keeps the
    // cast to an integer below in range.
    constexpr double first = static_cast<double>((sys_days{year{1} / January / 1} - epoch) / seconds{1});
    constexpr double end = static_cast<double>((sys_days{year{10000} / January / 1} - epoch) / seconds{1});
    if (secondsSince2001 < first || secondsSince2001 >= end)
        return std::nullopt;
    const sys_seconds at = epoch + seconds{static_cast<long long>(secondsSince2001)};
    // Rounding down, not towards zero, puts a time before 1970 on the day it falls in: one second
    // before that epoch gives 31 December 1969, 23:59:59.
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return std::string(text);
}

void requireDate(double secondsSince2001)
{
    // A date with a fraction of a second is accepted only within the encoder's range, because the
    // XML text has no place for the fraction.
    if (!std::isfinite(secondsSince2001) || (!fitsEncoderNumbers(secondsSince2001) && !xmlDateText(secondsSince2001)))
        throw Failure{"a date is out of range"};
}

// Counts as the binary reader does, with the root at 1 and members one deeper than their
// container, and uses the default limit.
void requireDepth(int depth)
{
    if (depth > PropertyListLimits{}.maxDepth)
        throw Failure{"nested deeper than " + std::to_string(PropertyListLimits{}.maxDepth) + " levels"};
}

// Walks the tree without building anything, applying the same require functions as makeNode().
// Booleans, integers, reals and data have nothing but their depth checked.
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

// Returns a node the caller owns. Dates in the encoder's range become seconds and microseconds;
// others take a detour through a small XML document that libplist parses into a date node.
plist_t makeDate(double secondsSince2001)
{
    // This also guarantees that xmlDateText() has a value when it is dereferenced below.
    requireDate(secondsSince2001);
    if (!fitsEncoderNumbers(secondsSince2001)) {
        const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><date>"
            + *xmlDateText(secondsSince2001) + "</date></plist>";
        plist_t node = nullptr;
        plist_from_xml(xml.c_str(), static_cast<std::uint32_t>(xml.size()), &node);
        if (!node || plist_get_node_type(node) != PLIST_DATE) {
            if (node)
                plist_free(node);
            throw Failure{"a date is out of range"};
        }
        return node;
    }
    double whole = std::trunc(secondsSince2001);
    auto microseconds = std::llround((secondsSince2001 - whole) * 1e6);
    // Rounding can yield a full second. For 1.9999996 the fraction rounds to 1000000 microseconds,
    // so the date becomes 2 seconds and 0; for -1.9999996 it becomes -2 and 0.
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
    // release() hands each finished member to the array, which frees it along with itself from
    // then on. Until the return, `node` owns the array, so a failing member does not leak it.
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

// Converts one value to a libplist node owned by the result. Text, dates and depth are checked
// here too, so encoding does not depend on an earlier checkEncodable() call.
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

// Stops at the first problem found and reports that one; nothing is encoded.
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
        // The bytes are copied out because libplist allocated the buffer and wants it back through
        // its own free function.
        Bytes result(reinterpret_cast<std::uint8_t*>(bytes), reinterpret_cast<std::uint8_t*>(bytes) + length);
        plist_to_bin_free(bytes);
        return result;
    } catch (const Failure& failure) {
        return Expected<Bytes>::failure("property list: " + failure.message);
    }
}

} // namespace halcyonite::platform
