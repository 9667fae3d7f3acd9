/*
 * Checks UTF-8 and encodes single code points. Validation walks a text one sequence at a time:
 * sequenceLength judges the bytes at an offset, and isValid moves on by its result until the end
 * or the first 0. append goes the other way and encodes the value as given, without testing for
 * surrogates or range.
 */
#include "platform/Utf8.h"

namespace halcyonite::platform::utf8 {

namespace {
bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}
} // namespace

// `at` must lie before the end of the text, because the lead byte is read before any length is
// compared.
std::size_t sequenceLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const std::size_t left = text.size() - at;
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    // Second-byte bounds exclude overlong forms, surrogates and > U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    std::size_t length = 0;
    // C0 and C1 could only begin overlong forms, so they end in the 0 below, as do stray
    // continuation bytes and F5 to FF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The length is compared first, so a sequence cut off by the end of the text is refused before
    // its second byte is read. E0 80 80 fails here because 80 is below the bound A0.
    if (left < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(byte(i)))
            return 0;
    return length;
}

bool isValid(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto n = sequenceLength(text, at);
        if (n == 0)
            return false;
        at += n;
    }
    return true;
}

void append(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives C0 | 3 = C3, then 80 | 29 = A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace halcyonite::platform::utf8
