#pragma once
// Application-level choices stored under their own user-defaults keys.

#include "settings/EnumTable.h"
#include "settings/UIAppearanceMode.h"

namespace halcyonite {

// The wallpaper's frame cap: 30, 48 or 60 frames a second, or none.
enum class FrameRateLimit { fps30, fps48, fps60, unlimited };
template <>
struct EnumTraits<FrameRateLimit> {
    static constexpr std::array cases{
        EnumCase{FrameRateLimit::fps30, "fps30"},
        EnumCase{FrameRateLimit::fps48, "fps48"},
        EnumCase{FrameRateLimit::fps60, "fps60"},
        EnumCase{FrameRateLimit::unlimited, "unlimited"},
    };
};

enum class TaskbarIconStyle { light, classic };
template <>
struct EnumTraits<TaskbarIconStyle> {
    static constexpr std::array cases{
        EnumCase{TaskbarIconStyle::light, "light"},
        EnumCase{TaskbarIconStyle::classic, "classic"},
    };
};

} // namespace halcyonite
