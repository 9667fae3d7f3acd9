#pragma once
// The window appearance the user chose; stored under "ui_appearance_mode".

#include "settings/EnumTable.h"

namespace halcyonite {

enum class UIAppearanceMode { dark, light };

template <>
struct EnumTraits<UIAppearanceMode> {
    static constexpr std::array cases{
        EnumCase{UIAppearanceMode::dark, "dark"},
        EnumCase{UIAppearanceMode::light, "light"},
    };
};

} // namespace halcyonite
