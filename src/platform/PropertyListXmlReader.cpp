/*
 * Turns XML property-list text into a PropertyList in three steps: a lexical pass over the raw
 * text, libplist's parser, and a recursive walk that copies libplist's nodes into our own values.
 * The order matters, because the walk neither limits its recursion nor checks integer ranges and
 * relies on the first pass for both. The first pass reports a problem as text, with empty text
 * meaning none, while the walk throws Failure; readXmlPropertyList turns both into an error
 * result. Recognising the format is separate and looks only at the beginning of the bytes.
 */
#include "platform/PropertyListXmlReader.h"

#include "platform/NumberText.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <memory>
#include <plist/plist.h>
#include <string>
#include <string_view>

namespace halcyonite::platform {

namespace {

std::string_view skipPreamble(std::string_view text)
{
    // The byte-order mark can only be the very first thing, so it goes before the white space
    // does.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const auto start = text.find_first_not_of(" \t\r\n");
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

std::string_view trim(std::string_view text)
{
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

bool isIntegerText(std::string_view text)
{
    text = trim(text);
    bool negative = false;
    // from_chars accepts neither a '+' nor a "0x" prefix, and for an unsigned target no '-'
    // either, so sign and prefix are taken off by hand. "-0x10" becomes magnitude 16 with negative
    // set.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text.front() == '0') {
        // The parser would read a leading zero as octal; writers never put one.
        return false;
    }
    if (text.empty())
        return false;
    std::uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // from_chars stops quietly at the first character it cannot use, so "12abc" is caught only by
    // comparing the end pointer. Values beyond 64 bits come back as an error.
    if (error != std::errc{} || end != text.data() + text.size())
        return false;
    // The negative side reaches one further: -9223372036854775808 passes, while the same digits
    // without the minus are refused.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : std::numeric_limits<std::int64_t>::max();
    return magnitude <= limit;
}

bool isRealText(std::string_view text)
{
    return parseDouble(trim(text)).has_value();
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end of a year.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero; subtracting 399 first makes it round down for negative
    // years, so year -1 lands in era -1 as yearOfEra 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // March counts as month 0. The -3 wraps in unsigned arithmetic, but the sum comes out right.
    // (153 * m + 2) / 5 is the number of days before month m: 31 for April, where m is 1.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 2001-01-01 the era is 5 and dayOfEra 306, giving 730485 + 306 - 719468 = 11323.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// The form every writer uses, "2001-01-01T00:00:00Z", within the span the
// parser can hand back (32-bit seconds from 2001).
bool isDateText(std::string_view text)
{
    text = trim(text);
    // The exact length is tested first, which keeps the fixed indexes here and below within the
    // text.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':'
        || text[19] != 'Z')
        return false;
    // Each field must be digits over its full width: an unsigned target takes no sign, and a field
    // that stops early, such as "1 ", fails the end check.
    auto number = [text](std::size_t at, std::size_t length, unsigned& out) {
        auto [end, error] = std::from_chars(text.data() + at, text.data() + at + length, out);
        return error == std::errc{} && end == text.data() + at + length;
    };
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day) || !number(11, 2, hour)
        || !number(14, 2, minute) || !number(17, 2, second))
        return false;
    static constexpr unsigned monthLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month has to be checked before it indexes monthLengths below. A leap second, written as
    // 60, is refused.
    if (month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day < 1 || day > monthLengths[month - 1] + (month == 2 && leap ? 1 : 0))
        return false;
    // 978307200 is 11323 days of 86400 seconds, the distance from 1970 to 2001. The sum is 64-bit,
    // so a far-off year such as 9999 is compared with the 32-bit limits instead of wrapping.
    const std::int64_t seconds =
        daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - 978307200;
    return seconds > std::numeric_limits<std::int32_t>::min() && seconds < std::numeric_limits<std::int32_t>::max();
}

bool isBase64Text(std::string_view text)
{
    // White space is allowed because writers break and indent long data. Empty content passes too,
    // as empty data.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
            || c == '=' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
    });
}

// What a scalar element may hold, so the parser never turns text it does not
// understand into a quiet zero.
const char* checkScalar(std::string_view element, std::string_view content)
{
    if (element == "integer" && !isIntegerText(content))
        return "an integer is not a plain decimal or hexadecimal number within 64 bits";
    if (element == "real" && !isRealText(content))
        return "a real is not a number";
    if (element == "date" && !isDateText(content))
        return "a date is not of the form 2001-01-01T00:00:00Z between 1933 and 2068";
    if (element == "data" && !isBase64Text(content))
        return "data is not base64";
    // Other elements, such as strings, keys and containers, have no rule here.
    return nullptr;
}

// The pass before parsing. Tags are counted lexically: inside property-list
// XML a '<' only starts markup, except in comments, processing instructions
// and CDATA sections, which are skipped whole.
class XmlPrecheck {
public:
    XmlPrecheck(std::string_view text, const PropertyListLimits& limits) : text_(text), limits_(limits) {}

    // Returns the first problem found, or empty text when the input may go to the parser. Each
    // turn handles one piece of markup and then jumps past its closer, so a '<' inside a comment
    // is never taken for a tag.
    std::string run()
    {
        // The <plist> element is one level above the root value.
        const int depthLimit = std::min(limits_.maxDepth, PropertyListLimits::depthCeiling) + 1;
        std::size_t position = 0;
        while ((position = text_.find('<', position)) != std::string_view::npos) {
            const std::size_t tagStart = position;
            const std::string_view rest = text_.substr(position);
            // Comments, CDATA sections and processing instructions may contain a plain '>', so
            // each is searched for its own closer.
            std::string_view closer = ">";
            if (rest.starts_with("<!--"))
                closer = "-->";
            else if (rest.starts_with("<![CDATA["))
                closer = "]]>";
            else if (rest.starts_with("<?"))
                closer = "?>";
            const auto end = text_.find(closer, position);
            if (end == std::string_view::npos)
                return "the XML ends inside markup";
            // The closer is left out of the slice: "<true/>" becomes "<true/", which is why the
            // test for a self-closing tag looks for a final slash.
            const std::string_view tag = text_.substr(tagStart, end - tagStart);
            position = end + closer.size();
            if (closer != ">")
                continue;
            // A plain document type passes; the '[' would open an internal subset, where entities
            // are declared.
            if (tag.starts_with("<!")) {
                if (tag.find('[') != std::string_view::npos)
                    return "document types that declare their own entities are not supported";
                continue;
            }
            if (tag.starts_with("</")) {
                // contentStart_ is the end of the latest opening tag, so for
                // "<integer>42</integer>" the slice is "42". For a container it is merely what
                // follows its last opening tag, which does no harm since checkScalar ignores
                // container names. A comment inside a number becomes part of the slice and gets
                // the number refused.
                if (const char* problem =
                        checkScalar(name(tag.substr(2)), text_.substr(contentStart_, tagStart - contentStart_)))
                    return problem;
                --depth_;
                continue;
            }
            // Such an element opens and closes at once, so the depth stays as it was.
            if (tag.ends_with("/"))
                continue;
            // With maxDepth 128 the limit is 129 open elements including <plist>; the message
            // takes that one off again.
            if (++depth_ > depthLimit)
                return "nested deeper than " + std::to_string(depthLimit - 1) + " levels";
            // The extra one allows for the <plist> element itself.
            if (++values_ > limits_.maxValues + 1)
                return "more than " + std::to_string(limits_.maxValues) + " values";
            contentStart_ = position;
        }
        return {};
    }

private:
    static std::string_view name(std::string_view tag)
    {
        const auto end = tag.find_first_of(" \t\r\n/");
        return tag.substr(0, end);
    }

    // Only a view: the caller's bytes must outlive the check.
    std::string_view text_;
    PropertyListLimits limits_;
    int depth_ = 0;
    std::size_t values_ = 0;
    std::size_t contentStart_ = 0;
};

// plist_t is a plain void pointer, hence the unique_ptr to void. Freeing the root frees its whole
// tree, so only roots may be held this way, never nodes reached from one.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPointer = std::unique_ptr<void, PlistDeleter>;

// Parses with the C locale on this thread only: the parser reads reals with
// the C library, which would otherwise stop at the '.' under a comma locale.
PlistPointer parseInCLocale(std::string_view text)
{
    // Created on the first call and kept for the life of the process.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    // Copied before the locale is switched, so a failed allocation cannot leave the thread in the
    // C locale.
    const std::string terminated(text);
    const locale_t previous = uselocale(cLocale);
    plist_t root = nullptr;
    plist_from_xml(terminated.c_str(), static_cast<std::uint32_t>(terminated.size()), &root);
    uselocale(previous);
    return PlistPointer(root);
}

struct Failure {
    std::string message;
};

// The parsed tree is no deeper than the pre-check allowed.
PropertyList convert(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    case PLIST_UINT: {
        // Negative integers come back as their two's complement.
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The cast restores the sign: -1 arrives with all 64 bits set and becomes -1 again.
        return static_cast<std::int64_t>(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_STRING: {
        std::uint64_t length = 0;
        // The pointer belongs to the node, so the text is copied, using the reported length.
        const char* text = plist_get_string_ptr(node, &length);
        std::string value(text ? text : "", text ? length : 0);
        if (!utf8::isValid(value))
            throw Failure{"a string is not valid UTF-8"};
        return value;
    }
    case PLIST_DATE: {
        // The XML form carries whole seconds.
        std::int32_t seconds = 0;
        std::int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        return PropertyList::Date{static_cast<double>(seconds)};
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
        return bytes ? PropertyList::Data(begin, begin + length) : PropertyList::Data{};
    }
    case PLIST_ARRAY: {
        PropertyList::Array array;
        const std::uint32_t count = plist_array_get_size(node);
        array.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            array.push_back(convert(plist_array_get_item(node, i)));
        return array;
    }
    case PLIST_DICT: {
        PropertyList::Dictionary dictionary;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        // Frees the iterator on every way out, including a Failure thrown from a nested convert().
        std::unique_ptr<void, decltype(&std::free)> iteratorOwner(iterator, &std::free);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            // The key is a fresh copy that we must free; the value still belongs to the
            // dictionary. A null key marks the end.
            plist_dict_next_item(node, iterator, &key, &value);
            if (!key)
                break;
            std::string name(key);
            std::free(key);
            if (!value)
                throw Failure{"a dictionary key has no value"};
            if (!utf8::isValid(name))
                throw Failure{"a dictionary key is not valid UTF-8"};
            // Should a key turn up twice, the later value wins.
            dictionary.insert_or_assign(std::move(name), convert(value));
        }
        return dictionary;
    }
    default: throw Failure{"unsupported value type"};
    }
}

} // namespace

bool looksLikeXmlPropertyList(std::span<const std::uint8_t> bytes)
{
    // Only the first 1024 bytes are examined, so a longer run of leading white space means the
    // input is not recognised as XML.
    const std::string_view text = skipPreamble(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 1024)));
    return text.starts_with("<?xml") || text.starts_with("<!DOCTYPE") || text.starts_with("<plist");
}

Expected<PropertyList> readXmlPropertyList(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits)
{
    using Result = Expected<PropertyList>;
    // The parser takes a 32-bit length; this check is what makes the cast in parseInCLocale
    // lossless.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return Result::failure("XML property list: too large");
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (std::string problem = XmlPrecheck(text, limits).run(); !problem.empty())
        return Result::failure("XML property list: " + problem);
    try {
        // Owned here, so the parsed tree is also freed when convert() throws.
        PlistPointer root = parseInCLocale(text);
        if (!root)
            return Result::failure("XML property list: malformed");
        return convert(static_cast<plist_t>(root.get()));
    } catch (const Failure& failure) {
        return Result::failure("XML property list: " + failure.message);
    } catch (const std::bad_alloc&) {
        return Result::failure("XML property list: too large to hold in memory");
    }
}

} // namespace halcyonite::platform
