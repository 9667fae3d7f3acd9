#pragma once
// Writes a JsonValue as compact UTF-8 JSON text (no spaces, no line breaks).
//
// Refuses, with an error naming the offending member, what a strict reader
// could not read back as the same value: a non-finite number (never written
// as null) and a string that is not valid UTF-8. Reals always carry a
// fraction or an exponent ("1.0", "1e-07"), so they read back as reals.

#include "settings/JsonError.h"
#include "settings/JsonValue.h"

#include <string>

namespace halcyonite {

class JsonWriter {
public:
    static JsonResult<std::string> write(const JsonValue& value);

    // The shortest text that reads back as exactly this value, in the C
    // locale, with ".0" added to integral values; nothing for NaN or infinity.
    static std::optional<std::string> formatReal(float value);
    static std::optional<std::string> formatReal(double value);
};

} // namespace halcyonite
