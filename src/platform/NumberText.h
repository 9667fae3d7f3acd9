#pragma once

// Numbers as text the C way, whatever the user's locale: a point for the
// decimal separator, no grouping. Qt sets the process locale from the
// environment, so printf-style formatting would print "0,50" under a German
// locale; files, payloads and typed fields must not depend on that.

#include <optional>
#include <string>
#include <string_view>

namespace halcyonite::platform {

// As "%.<decimals>f" in the C locale: formatFixed(0.5, 2) == "0.50".
// Decimals are clamped to 0..60.
std::string formatFixed(double value, int decimals);

// The shortest text that reads back as the same value ("0.1", "1e+20").
std::string formatShortest(double value);
std::string formatShortest(float value);

// What a magnitude too large for a double ("1e999") reads as.
enum class Overflow {
    refuse,   // no number: files and payloads never gain an infinity
    infinity, // the signed infinity, as strtod gives it (a typed field clamps it)
};

// What strtod accepts in the C locale (leading white space, sign, decimal or
// hexadecimal digits, exponent, "inf", "nan"), and only when the whole text
// is the number. Out-of-range magnitudes are refused unless `overflow` says
// otherwise; tiny ones become zero or subnormal as in strtod.
std::optional<double> parseDouble(std::string_view text, Overflow overflow = Overflow::refuse);

} // namespace halcyonite::platform
