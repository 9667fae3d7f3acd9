/*
 * Turns a JsonValue tree into JSON text by recursive descent. One Writer holds the output string
 * for a whole call; value() picks a method by kind, and array() and object() call back into
 * value() for their children. An empty optional means the piece was appended. An error stops the
 * walk at once and gains an index or member name at each level it passes on the way out. The text
 * is taken only after success, so partly written output never leaves.
 */
#include "settings/JsonWriter.h"

#include "platform/Utf8.h"

#include <array>
#include <charconv>
#include <cmath>

namespace halcyonite {

namespace utf8 = platform::utf8;

namespace {

// Gives no value for NaN and infinity, which to_chars would otherwise spell as words.
template <typename F>
std::optional<std::string> shortestReal(F value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc{})
        return std::nullopt;
    std::string text(buffer.data(), end);
    // An integral real prints as bare digits, so 1.0 arrives as "1" and becomes "1.0". Text such
    // as "1e-07" already has an exponent and stays as it is.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

class Writer {
public:
    std::optional<JsonError> value(const JsonValue& v)
    {
        switch (v.type()) {
        case JsonType::null: out_ += "null"; return std::nullopt;
        case JsonType::boolean: out_ += *v.toBool() ? "true" : "false"; return std::nullopt;
        case JsonType::integer: integer(v); return std::nullopt;
        case JsonType::real: return real(v);
        case JsonType::string: return string(*v.string());
        case JsonType::array: return array(*v.array());
        case JsonType::object: return object(*v.object());
        }
        return JsonError{"value of an unknown kind", {}};
    }

    std::string take() { return std::move(out_); }

private:
    void integer(const JsonValue& v)
    {
        if (v.integerIsNegative())
            out_ += '-';
        // The sign is already out, so only the magnitude is printed. The lowest 64-bit integer has
        // magnitude 9223372036854775808, which fits unsigned, and the longest unsigned value has
        // 20 digits.
        std::array<char, 24> buffer{};
        const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v.integerMagnitude());
        out_.append(buffer.data(), end);
    }

    std::optional<JsonError> real(const JsonValue& v)
    {
        const double d = *v.toDouble();
        // The overload decides the precision: a single prints with as many digits as a float
        // needs, not a double.
        const auto text = v.realIsSingle() ? JsonWriter::formatReal(*v.toFloat()) : JsonWriter::formatReal(d);
        if (!text)
            return JsonError{
                std::isnan(d) ? "NaN cannot be written as JSON" : "an infinite number cannot be written as JSON", {}};
        out_ += *text;
        return std::nullopt;
    }

    std::optional<JsonError> string(std::string_view s)
    {
        if (!utf8::isValid(s))
            return JsonError{"string is not valid UTF-8", {}};
        quoted(s);
        return std::nullopt;
    }

    void quoted(std::string_view s)
    {
        static constexpr char hex[] = "0123456789abcdef";
        out_ += '"';
        for (const char c : s) {
            // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the
            // control test below; the unsigned copy prevents that.
            const auto byte = static_cast<unsigned char>(c);
            switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\b': out_ += "\\b"; break;
            case '\f': out_ += "\\f"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                if (byte < 0x20) {
                    out_ += "\\u00";
                    out_ += hex[byte >> 4];
                    out_ += hex[byte & 0xF];
                } else {
                    out_ += c; // UTF-8 passes through unchanged
                }
            }
        }
        out_ += '"';
    }

    std::optional<JsonError> array(const JsonArray& items)
    {
        out_ += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i)
                out_ += ',';
            if (auto e = value(items[i]))
                return std::move(*e).withinIndex(i);
        }
        out_ += ']';
        return std::nullopt;
    }

    std::optional<JsonError> object(const JsonObject& members)
    {
        out_ += '{';
        bool first = true;
        for (const auto& member : members) {
            if (!first)
                out_ += ',';
            first = false;
            // quoted() does not check its input, so names are checked here as string() checks
            // values.
            if (!utf8::isValid(member.key))
                return JsonError{"member name is not valid UTF-8", {}};
            quoted(member.key);
            out_ += ':';
            if (auto e = value(member.value))
                return std::move(*e).within(member.key);
        }
        out_ += '}';
        return std::nullopt;
    }

    std::string out_;
};

} // namespace

std::optional<std::string> JsonWriter::formatReal(float value)
{
    return shortestReal(value);
}
std::optional<std::string> JsonWriter::formatReal(double value)
{
    return shortestReal(value);
}

JsonResult<std::string> JsonWriter::write(const JsonValue& value)
{
    Writer writer;
    if (auto error = writer.value(value))
        return std::move(*error);
    return writer.take();
}

} // namespace halcyonite
