#pragma once
// Strict UTF-8: what the JSON codec accepts and writes. Overlong forms,
// encoded surrogates and code points past U+10FFFF are invalid.

#include <cstddef>
#include <string>
#include <string_view>

namespace halcyonite::utf8 {

// Length of the valid sequence starting at `at`, or 0 when it is invalid.
std::size_t sequenceLength(std::string_view text, std::size_t at);

bool isValid(std::string_view text);

// Appends the code point (not a surrogate, at most U+10FFFF).
void append(std::string& out, char32_t codePoint);

} // namespace halcyonite::utf8
