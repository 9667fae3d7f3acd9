#pragma once

// Small UTF-8 helpers for text that crosses a file boundary: property lists
// store strings as ASCII or UTF-16 and we keep them as UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace halcyonite::platform::utf8 {

// Length of the valid sequence starting at `at`, or 0 when it is invalid.
std::size_t sequenceLength(std::string_view text, std::size_t at);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValid(std::string_view text);

// Appends one code point (which must be a scalar value) to `out`.
void append(std::string& out, char32_t codePoint);

} // namespace halcyonite::platform::utf8
