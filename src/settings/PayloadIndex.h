#pragma once
// How a selected index travels in a scene: as a float in `numbers`. Reading
// it back truncates toward zero and keeps it inside the list it selects in.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace halcyonite {

// Truncated toward zero, saturating at the ends of the 64-bit range; no value
// for NaN or an infinity (a damaged scene, treated as if the key were absent).
inline std::optional<std::int64_t> truncatedIndex(float value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const float truncated = std::trunc(value);
    constexpr float limit = 9223372036854775808.0f; // 2^63
    if (truncated >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (truncated < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(truncated);
}

// 0 ... max(count, 1) - 1: an empty list still has index 0 selected.
inline std::int64_t clampedIndex(std::int64_t index, std::size_t count)
{
    const auto last = static_cast<std::int64_t>(std::max<std::size_t>(count, 1) - 1);
    return std::clamp<std::int64_t>(index, 0, last);
}

} // namespace halcyonite
