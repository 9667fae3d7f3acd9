/*
 * Converts numbers to and from text independently of the process locale: std::to_chars never
 * consults one, and strtod_l is handed a C locale of its own.
 */
#include "platform/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace halcyonite::platform {

namespace {

template <typename T>
std::string shortest(T value)
{
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string{};
}

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

} // namespace

std::string formatFixed(double value, int decimals)
{
    // The clamp keeps the buffer sufficient: sign, 309 digits, point and 60 decimals make 371
    // characters.
    decimals = std::clamp(decimals, 0, 60);
    // The largest double has 309 digits before the point.
    char buffer[400];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc{} ? std::string(buffer, end) : std::string{};
}

std::string formatShortest(double value)
{
    return shortest(value);
}

// Not widened to double: 0.1f would then print as "0.10000000149011612".
std::string formatShortest(float value)
{
    return shortest(value);
}

std::optional<double> parseDouble(std::string_view text, Overflow overflow)
{
    if (text.empty())
        return std::nullopt;
    // strtod needs a terminating NUL, which a string_view does not promise. A NUL inside the text
    // stops the parse early and is refused below.
    const std::string terminated(text);
    char* end = nullptr;
    // strtod never clears errno, so an older ERANGE would pass for this call's.
    errno = 0;
    const double value = ::strtod_l(terminated.c_str(), &end, cLocale());
    if (end == terminated.c_str() || end != terminated.c_str() + terminated.size())
        return std::nullopt;
    // ERANGE is also set for tiny magnitudes such as "1e-999"; isinf lets those through.
    if (errno == ERANGE && std::isinf(value) && overflow == Overflow::refuse)
        return std::nullopt;
    return value;
}

} // namespace halcyonite::platform
