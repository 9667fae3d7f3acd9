#pragma once

// Values taken one by one from a fuzz input. Bytes are consumed as libFuzzer's
// FuzzedDataProvider consumes them (texts from the front, numbers from the
// back), so seeds written for it keep their meaning; kept here because that
// header comes only with clang, and the normal build replays the seeds with
// g++.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

namespace halcyonite::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), remaining_(size) {}

    // A number in [min, max] from up to sizeof(T) bytes off the end; min when
    // nothing is left.
    template <typename T>
    T integerInRange(T min, T max)
    {
        static_assert(std::is_integral_v<T> && sizeof(T) <= sizeof(std::uint64_t));
        if (min > max)
            std::abort();
        const std::uint64_t range = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
        std::uint64_t result = 0;
        std::size_t offset = 0;
        while (offset < sizeof(T) * CHAR_BIT && (range >> offset) > 0 && remaining_ != 0) {
            --remaining_;
            result = (result << CHAR_BIT) | data_[remaining_];
            offset += CHAR_BIT;
        }
        if (range != std::numeric_limits<std::uint64_t>::max())
            result = result % (range + 1);
        return static_cast<T>(static_cast<std::uint64_t>(min) + result);
    }

    template <typename T>
    T integer()
    {
        return integerInRange(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    }

    bool boolean() { return (integer<std::uint8_t>() & 1) != 0; }

    // A number in [min, max]; min when nothing is left.
    template <typename T>
    T realInRange(T min, T max)
    {
        static_assert(std::is_floating_point_v<T>);
        if (min > max)
            std::abort();
        T range = 0;
        T result = min;
        if (max > T(0) && min < T(0) && max > min + std::numeric_limits<T>::max()) {
            // max - min would overflow: half the span, and a bit for which half.
            range = static_cast<T>(max / 2.0 - min / 2.0);
            if (boolean())
                result += range;
        } else {
            range = max - min;
        }
        return result + range * fraction<T>();
    }

    template <typename T>
    T real()
    {
        return realInRange(std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max());
    }

    // Up to maxLength bytes off the front: "\\" stands for one backslash, a
    // backslash before anything else ends the text.
    std::string text(std::size_t maxLength)
    {
        std::string result;
        for (std::size_t i = 0; i < maxLength && remaining_ != 0; ++i) {
            char next = static_cast<char>(take());
            if (next == '\\' && remaining_ != 0) {
                next = static_cast<char>(take());
                if (next != '\\')
                    break;
            }
            result += next;
        }
        return result;
    }

private:
    template <typename T>
    T fraction()
    {
        using Bits = std::conditional_t<(sizeof(T) <= sizeof(std::uint32_t)), std::uint32_t, std::uint64_t>;
        return static_cast<T>(integer<Bits>()) / static_cast<T>(std::numeric_limits<Bits>::max());
    }

    std::uint8_t take()
    {
        const std::uint8_t byte = data_[0];
        ++data_;
        --remaining_;
        return byte;
    }

    const std::uint8_t* data_;
    std::size_t remaining_;
};

} // namespace halcyonite::fuzz
