/*
 * Parses JSON text by recursive descent, with one cursor moving forward through the input. The
 * value parser looks at the next character and hands over to the parser for that kind, and objects
 * and arrays call back into it for their contents. A failure at any depth throws with the cursor's
 * offset, so code that wants the error to point at the start of a token moves the cursor back
 * before failing. The public entry point catches that exception and turns the offset into a line
 * and column.
 */
#include "settings/JsonReader.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace halcyonite {

namespace utf8 = platform::utf8;

namespace {

// True when a well-formed number's magnitude is below 1, judged from its
// digits and exponent, to tell underflow from overflow.
bool isTiny(std::string_view text)
{
    const std::size_t ePos = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, ePos);
    long long exponent = 0;
    if (ePos != std::string_view::npos) {
        std::string_view e = text.substr(ePos + 1);
        const bool negativeExponent = !e.empty() && e.front() == '-';
        if (!e.empty() && (e.front() == '-' || e.front() == '+'))
            e.remove_prefix(1);
        // The cap keeps an absurdly long exponent from overflowing the accumulator while leaving
        // it large enough to decide the sign of the result.
        for (const char c : e)
            exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000);
        if (negativeExponent)
            exponent = -exponent;
    }
    // Position of the first non-zero digit relative to the decimal point.
    long long position = 0; // digits before the point, counted from the first non-zero one
    bool seenNonZero = false, afterPoint = false;
    long long leadingFractionZeros = 0;
    for (const char c : mantissa) {
        if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (!seenNonZero && c == '0') {
                if (afterPoint)
                    ++leadingFractionZeros;
                continue;
            }
            seenNonZero = true;
            if (!afterPoint)
                ++position;
        }
    }
    // A mantissa of zeros is zero whatever the exponent says.
    if (!seenNonZero)
        return true;
    // This is the decimal exponent of the first non-zero digit. "123.4e5" has three digits before
    // the point, giving 2 + 5 = 7, so it is not tiny. "0.00123e-400" has two leading fraction
    // zeros, giving -3 - 400 = -403, so it is.
    const long long magnitude = (position > 0 ? position - 1 : -(leadingFractionZeros + 1)) + exponent;
    return magnitude < 0;
}

// Thrown only inside this file, to unwind a failed parse in one step; the
// public entry point turns it into a JsonError.
struct ParseFailure {
    std::size_t offset;
    std::string message;
};

class Parser {
public:
    // The parser keeps only a view, so the text has to stay alive while it runs.
    Parser(std::string_view text, JsonReader::Options options) : text_(text), options_(options) {}

    JsonValue document()
    {
        // Without this test the mark would still be refused, but only with the general message
        // that a value was expected.
        if (text_.starts_with("\xEF\xBB\xBF"))
            fail("a byte-order mark is not allowed");
        skipSpace();
        if (atEnd())
            fail("empty input: expected a JSON value");
        JsonValue result = value(0);
        skipSpace();
        if (!atEnd())
            fail("unexpected text after the JSON value");
        return result;
    }

private:
    [[noreturn]] void fail(std::string message) const { throw ParseFailure{at_, std::move(message)}; }

    bool atEnd() const { return at_ >= text_.size(); }
    // The end of input reads as NUL, and so does a real NUL byte in the text; only atEnd() tells
    // them apart.
    char peek() const { return atEnd() ? '\0' : text_[at_]; }

    void skipSpace()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++at_;
    }

    void expect(char c, const char* what)
    {
        if (peek() != c || atEnd())
            fail(std::string("expected ") + what);
        ++at_;
    }

    // Expects the cursor on the value's first character, so callers skip white space beforehand.
    // The depth is the number of containers already open: document() passes 0, so with a limit of
    // 128 the 128th nested bracket is accepted and the 129th refused.
    JsonValue value(std::size_t depth)
    {
        switch (peek()) {
        case '{': return object(depth + 1);
        case '[': return array(depth + 1);
        case '"': return JsonValue(string());
        case 't': literal("true"); return JsonValue(true);
        case 'f': literal("false"); return JsonValue(false);
        case 'n': literal("null"); return JsonValue(nullptr);
        default:
            if (peek() == '-' || (peek() >= '0' && peek() <= '9'))
                return number();
            if (atEnd())
                fail("unexpected end of input: expected a JSON value");
            fail("expected a JSON value");
        }
    }

    void checkDepth(std::size_t depth) const
    {
        if (depth > options_.maxDepth)
            fail("nesting deeper than " + std::to_string(options_.maxDepth) + " levels");
    }

    void literal(std::string_view word)
    {
        // Only the word itself is compared. For "truex" this succeeds, and the caller then refuses
        // the "x" because it expects a separator, a closing bracket or the end.
        if (text_.substr(at_, word.size()) != word)
            fail("expected a JSON value");
        at_ += word.size();
    }

    JsonValue object(std::size_t depth)
    {
        checkDepth(depth);
        ++at_; // '{'
        JsonObject result;
        // JsonObject::set() replaces the value of an existing name, so a repeated name would
        // silently drop the earlier value if it were not caught here.
        std::set<std::string, std::less<>> seen;
        skipSpace();
        if (peek() == '}' && !atEnd()) {
            ++at_;
            return result;
        }
        for (;;) {
            skipSpace();
            if (peek() != '"' || atEnd())
                fail("expected a member name in double quotes");
            const std::size_t keyStart = at_;
            std::string key = string();
            if (!seen.insert(key).second) {
                at_ = keyStart;
                fail("duplicate member name \"" + key + "\"");
            }
            skipSpace();
            expect(':', "':' after the member name");
            skipSpace();
            JsonValue member = value(depth);
            result.set(std::move(key), std::move(member));
            skipSpace();
            // After a comma the loop insists on another name, which is what refuses a trailing
            // comma as in {"a":1,}.
            if (peek() == ',' && !atEnd()) {
                ++at_;
                continue;
            }
            expect('}', "',' or '}' in object");
            return result;
        }
    }

    JsonValue array(std::size_t depth)
    {
        checkDepth(depth);
        ++at_; // '['
        JsonArray result;
        skipSpace();
        if (peek() == ']' && !atEnd()) {
            ++at_;
            return result;
        }
        for (;;) {
            skipSpace();
            // In "[1,]" the call after the comma meets the closing bracket and fails, so trailing
            // commas are refused here too.
            result.push_back(value(depth));
            skipSpace();
            if (peek() == ',' && !atEnd()) {
                ++at_;
                continue;
            }
            expect(']', "',' or ']' in array");
            return result;
        }
    }

    // Shifts in four bits per digit, so "00e9" becomes 0xE9. Input that ends early yields NUL from
    // peek() and fails like any other non-digit.
    unsigned hexQuad()
    {
        unsigned v = 0;
        for (int i = 0; i < 4; ++i, ++at_) {
            const char c = peek();
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= unsigned(c - 'A' + 10);
            else
                fail("expected four hexadecimal digits after \\u");
        }
        return v;
    }

    // Called with the cursor just after the "u". A first unit outside the surrogate range is the
    // code point itself; a high surrogate must be followed at once by a second escape holding a
    // low one. Surrogate errors are reported at the first backslash.
    char32_t escapedCodePoint()
    {
        const std::size_t start = at_ - 2; // at "\u"
        const unsigned first = hexQuad();
        if (first >= 0xDC00 && first <= 0xDFFF) {
            at_ = start;
            fail("lone low surrogate in \\u escape");
        }
        if (first < 0xD800 || first > 0xDBFF)
            return first;
        if (text_.substr(at_, 2) != "\\u") {
            at_ = start;
            fail("high surrogate not followed by a low surrogate");
        }
        at_ += 2;
        const unsigned second = hexQuad();
        if (second < 0xDC00 || second > 0xDFFF) {
            at_ = start;
            fail("high surrogate not followed by a low surrogate");
        }
        return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    }

    std::string string()
    {
        ++at_; // opening quote
        std::string out;
        for (;;) {
            if (atEnd())
                fail("unterminated string");
            // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and
            // be mistaken for control characters below.
            const auto byte = static_cast<unsigned char>(text_[at_]);
            if (byte == '"') {
                ++at_;
                return out;
            }
            if (byte < 0x20)
                fail("control character in string must be escaped");
            if (byte == '\\') {
                ++at_;
                const char e = peek();
                // Steps past the escape letter even at the end of input. There the letter reads as
                // NUL and lands in the default case, which moves back two places to the backslash.
                ++at_;
                switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': utf8::append(out, escapedCodePoint()); break;
                default: at_ -= 2; fail("invalid escape sequence in string");
                }
                continue;
            }
            // A length of 0 marks a malformed sequence; otherwise the whole sequence is copied
            // unchanged.
            const std::size_t n = utf8::sequenceLength(text_, at_);
            if (n == 0)
                fail("invalid UTF-8 in string");
            out.append(text_.substr(at_, n));
            at_ += n;
        }
    }

    // Requires at least one digit, which is how "-", "5." and "1e" are refused.
    void digits()
    {
        if (!(peek() >= '0' && peek() <= '9') || atEnd())
            fail("expected a digit");
        while (!atEnd() && peek() >= '0' && peek() <= '9')
            ++at_;
    }

    JsonValue number()
    {
        const std::size_t start = at_;
        if (peek() == '-')
            ++at_;
        if (peek() == '0' && !atEnd()) {
            ++at_;
            if (!atEnd() && peek() >= '0' && peek() <= '9')
                fail("leading zeros are not allowed");
        } else {
            digits();
        }
        // A fraction or exponent makes the number a real even when its value is whole, so "1e2" is
        // the real 100.
        bool isInteger = true;
        if (peek() == '.' && !atEnd()) {
            ++at_;
            isInteger = false;
            digits();
        }
        if ((peek() == 'e' || peek() == 'E') && !atEnd()) {
            ++at_;
            isInteger = false;
            if (peek() == '+' || peek() == '-')
                ++at_;
            digits();
        }
        const std::string_view text = text_.substr(start, at_ - start);
        const bool negative = text.front() == '-';
        if (isInteger) {
            const std::string_view magnitude = negative ? text.substr(1) : text;
            std::uint64_t m = 0;
            // Parsing the magnitude without its sign covers the range from -2^63 to 2^64 - 1.
            // Anything outside, such as 18446744073709551616, falls through to the real path.
            const auto [end, ec] = std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), m);
            const bool fits = ec == std::errc{} && end == magnitude.data() + magnitude.size()
                && (!negative || m <= std::uint64_t(1) << 63);
            if (fits) {
                if (!negative)
                    return JsonValue(m);
                // 2^63 has no positive counterpart in int64_t, so negating it after the cast would
                // overflow; it is mapped to the minimum directly. "-0" becomes the plain integer
                // 0.
                return m == std::uint64_t(1) << 63 ? JsonValue(std::numeric_limits<std::int64_t>::min())
                                                   : JsonValue(-static_cast<std::int64_t>(m));
            }
            // Too long for 64 bits: kept as a real, like any other number.
        }
        double d = 0.0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        // from_chars gives the same error for overflow and underflow, so the text decides:
        // "1e-400" becomes zero and "1e400" is refused.
        if (ec == std::errc::result_out_of_range && isTiny(text)) {
            d = negative ? -0.0 : 0.0; // underflow: the nearest double is zero
        } else if (ec != std::errc{} || !std::isfinite(d)) {
            at_ = start;
            fail("number too large for a 64-bit real");
        }
        if (end != text.data() + text.size()) {
            at_ = start;
            fail("malformed number");
        }
        // The digits go along with the double so that the nearest float can be taken from them
        // directly.
        return JsonValue::realFromText(d, text);
    }

    std::string_view text_;
    JsonReader::Options options_;
    std::size_t at_ = 0;
};

// Both counts start at 1. Columns count bytes, so a two-byte UTF-8 character advances the column
// by two, and only a line feed starts a new line.
std::string location(std::string_view text, std::size_t offset)
{
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

JsonResult<JsonValue> JsonReader::read(std::string_view text, Options options)
{
    // Only ParseFailure is turned into a result; other exceptions, such as a failed allocation,
    // pass through to the caller.
    try {
        return Parser(text, options).document();
    } catch (const ParseFailure& failure) {
        return JsonError{location(text, failure.offset) + ": " + failure.message, {}};
    }
}

} // namespace halcyonite
