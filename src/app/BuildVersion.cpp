/*
 * Parses dotted numbers in one pass and compares them position by position, without ever turning
 * them into text again.
 */
#include "app/BuildVersion.h"

#include <algorithm>

namespace halcyonite {

std::optional<BuildVersion> BuildVersion::parse(const QString& text)
{
    std::vector<std::uint64_t> numbers;
    std::uint64_t number = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (c == u'.') {
            // Refuses a leading dot and two dots in a row, as in ".1" and "1..2".
            if (digits == 0)
                return std::nullopt;
            numbers.push_back(number);
            number = 0;
            digits = 0;
        } else if (c >= u'0' && c <= u'9') {
            // Eighteen digits always fit in 64 bits, so the sum below cannot overflow; leading
            // zeros count as digits too.
            if (++digits > 18)
                return std::nullopt;
            number = number * 10 + std::uint64_t(c.unicode() - u'0');
        } else {
            return std::nullopt;
        }
    }
    // Catches empty text and a trailing dot, as in "1.".
    if (digits == 0)
        return std::nullopt;
    numbers.push_back(number);
    return BuildVersion(std::move(numbers));
}

std::strong_ordering BuildVersion::operator<=>(const BuildVersion& other) const
{
    const std::size_t count = std::max(numbers_.size(), other.numbers_.size());
    for (std::size_t i = 0; i < count; ++i) {
        // For "1.2" against "1.2.1" the third pair is 0 and 1, so the first is less.
        const std::uint64_t mine = i < numbers_.size() ? numbers_[i] : 0;
        const std::uint64_t theirs = i < other.numbers_.size() ? other.numbers_[i] : 0;
        if (mine != theirs)
            return mine <=> theirs;
    }
    return std::strong_ordering::equal;
}

} // namespace halcyonite
