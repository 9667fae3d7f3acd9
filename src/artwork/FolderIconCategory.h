#pragma once
// The six groups of the folder-icon catalogue. The raw value is the title the
// Folders page shows, and it is the only identity a category has: building
// one from text takes exactly one of the six titles (letters, case, spaces
// and the ampersand as written).

#include "settings/EnumTable.h"

namespace halcyonite {

enum class FolderIconCategory {
    ancientClassical,
    textileWeave,
    botanicalPrint,
    watercolorPaint,
    stoneSurface,
    geometricModern,
};

template <>
struct EnumTraits<FolderIconCategory> {
    static constexpr std::array cases{
        EnumCase{FolderIconCategory::ancientClassical, "Ancient & Classical"},
        EnumCase{FolderIconCategory::textileWeave, "Textile & Weave"},
        EnumCase{FolderIconCategory::botanicalPrint, "Botanical & Print"},
        EnumCase{FolderIconCategory::watercolorPaint, "Watercolor & Paint"},
        EnumCase{FolderIconCategory::stoneSurface, "Stone & Surface"},
        EnumCase{FolderIconCategory::geometricModern, "Geometric & Modern"},
    };
};

} // namespace halcyonite
