#pragma once
// Reads JSON text (RFC 8259, UTF-8) into a JsonValue, strictly:
// - exactly one value, surrounded only by JSON white space; anything after
//   it is an error, as is empty input or a byte-order mark;
// - no comments, trailing commas, single quotes, NaN/Infinity, leading
//   zeros, '+' signs or bare fractions (".5", "5.");
// - strings must be valid UTF-8 with no raw control characters; \u escapes
//   must pair surrogates correctly;
// - a member name may appear only once in an object;
// - nesting deeper than Options::maxDepth is refused before it can exhaust
//   the stack;
// - a number too large for a double is refused rather than made infinite.
// Numbers without fraction or exponent are integers when they fit 64 bits.
// Errors say what was expected and where ("line 3, column 14: …").

#include "settings/JsonError.h"
#include "settings/JsonValue.h"

#include <cstddef>
#include <string_view>

namespace halcyonite {

class JsonReader {
public:
    struct Options {
        std::size_t maxDepth = 128;
    };

    static JsonResult<JsonValue> read(std::string_view text, Options options);
    static JsonResult<JsonValue> read(std::string_view text) { return read(text, Options{}); }
};

} // namespace halcyonite
