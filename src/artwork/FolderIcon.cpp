/*
 * Holds the folder-icon catalogue as a table compiled into the program and answers lookups on it
 * by category and by id. Both lookups walk the table from the top, so its order decides the order
 * of the results and which entry an id finds. They hand out copies, while builtInIcons gives the
 * table itself. Nothing here changes after compilation, so calls need no order and no locking
 * between threads. The texts in an entry are views of string literals, which is why a copied entry
 * stays valid for as long as the program runs.
 */
#include "artwork/FolderIcon.h"

namespace halcyonite {

namespace {

using C = FolderIconCategory;

// The size must be kept in step with the rows, here and in the header: a row too many does not
// compile, but a missing one does, leaving a blank entry at the end with an empty id that counts
// as ancientClassical, the enum's first value. Rows of one category stand together, from 12 in
// ancientClassical to 8 in geometricModern. The name with the cedilla is written as its two UTF-8
// bytes, and its literal is split after them because a hex escape takes in every hex digit that
// follows: unsplit, the "a" of "al" would become part of the escape.
constexpr std::array<FolderIcon, 48> catalogue{{
    {"achaemenid-palmette", "achaemenid-palmette.png", "Achaemenid Palmette", C::ancientClassical, 1},
    {"aged-cartopgraphy", "aged-cartopgraphy.png", "Aged Cartography", C::ancientClassical, 1},
    {"egyptian-floral", "egyptian-floral.png", "Egyptian Floral", C::ancientClassical, 2},
    {"egyptian-hieratic", "egyptian-hieratic.png", "Egyptian Hieratic", C::ancientClassical, 1},
    {"egyptian-star", "egyptian-star.png", "Egyptian Star", C::ancientClassical, 1},
    {"khatam-micro-mosaic", "khatam-micro-mosaic.png", "Khatam Mosaic", C::ancientClassical, 1},
    {"mesopotamian-cylinder", "mesopotamian-cylinder.png", "Mesopotamian Cylinder", C::ancientClassical, 1},
    {"roman-ancient-key", "roman-ancient-key.png", "Roman Key", C::ancientClassical, 1},
    {"roman-laurel-wreath", "roman-laurel-wreath.png", "Laurel Wreath", C::ancientClassical, 1},
    {"roman-mosaic", "roman-mosaic.png", "Roman Mosaic", C::ancientClassical, 1},
    {"roman-pompeian-wall", "roman-pompeian-wall.png", "Pompeian Wall", C::ancientClassical, 1},
    {"roman-tesserae-wave", "roman-tesserae-wave.png", "Tesserae Wave", C::ancientClassical, 1},
    {"batik", "batik.png", "Batik", C::textileWeave, 1},
    {"damask-jacquard", "damask-jacquard.png", "Damask Jacquard", C::textileWeave, 1},
    {"ikat-weave", "ikat-weave.png", "Ikat Weave", C::textileWeave, 1},
    {"linen-strips", "linen-strips.png", "Linen Strips", C::textileWeave, 1},
    {"persian-carpet", "Persian-carpet.png", "Persian Carpet", C::textileWeave, 1},
    {"persian-tiles", "Persian-tiles.png", "Persian Tiles", C::textileWeave, 1},
    {"sassanin-silk", "Sassanin-silk.png", "Sassanid Silk", C::textileWeave, 1},
    {"toile-de-jouy", "toile-de-jouy.png", "Toile de Jouy", C::textileWeave, 1},
    {"botanical-risograph", "botanical-risograph.png", "Botanical Risograph", C::botanicalPrint, 1},
    {"cyanotype-botanical", "cyanotype-botanical.png", "Cyanotype Botanical", C::botanicalPrint, 1},
    {"hand-carved", "hand-carved.png", "Hand Carved", C::botanicalPrint, 1},
    {"liberty-floral", "liberty-floral.png", "Liberty Floral", C::botanicalPrint, 1},
    {"linocut-geometric", "linocut-geometric.png", "Linocut Geometric", C::botanicalPrint, 1},
    {"provencal-block-print", "provencal-block-print.png",
     "Proven\xC3\xA7"
     "al Block",
     C::botanicalPrint, 1},
    {"woodblock-print", "woodblock-print.png", "Woodblock Print", C::botanicalPrint, 1},
    {"abstract-watercolor", "abstract-watercolor.png", "Abstract Watercolor", C::watercolorPaint, 1},
    {"gouache-abstract", "gouache-abstract.png", "Gouache Abstract", C::watercolorPaint, 1},
    {"ink-wash", "ink-wash.png", "Ink Wash", C::watercolorPaint, 1},
    {"suminagashi", "suminagashi.png", "Suminagashi", C::watercolorPaint, 1},
    {"watercolor-gingham", "watercolor-gingham.png", "Watercolor Gingham", C::watercolorPaint, 1},
    {"watercolor-gingham-cream-red", "watercolor-gingham-cream-red.png", "Cream Red Gingham", C::watercolorPaint, 1},
    {"malachite-stone", "malachite-stone.png", "Malachite Stone", C::stoneSurface, 1},
    {"marbled-paper", "marbled-paper.png", "Marbled Paper", C::stoneSurface, 1},
    {"painted-ceramic-tile", "painted-ceramic-tile.png", "Ceramic Tile", C::stoneSurface, 1},
    {"roman-marble", "roman-marble.png", "Roman Marble", C::stoneSurface, 1},
    {"speckled-egg", "speckled-egg.png", "Speckled Egg", C::stoneSurface, 1},
    {"terrazzo", "terrazzo.png", "Terrazzo", C::stoneSurface, 1},
    {"torn-paper", "torn-paper.png", "Torn Paper", C::stoneSurface, 1},
    {"diagonal-harlequin", "diagonal-harlequin.png", "Diagonal Harlequin", C::geometricModern, 1},
    {"ovra-inspired-grid", "ovra-inspired-grid.png", "Ovra Grid", C::geometricModern, 1},
    {"naive-brushstroke-tiles", "naive-brushstroke-tiles.png", "Brushstroke Tiles", C::geometricModern, 1},
    {"pastel-polka-dots", "pastel-polka-dots.png", "Pastel Polka Dots", C::geometricModern, 1},
    {"risograph-night-sky", "risograph-night-sky.png", "Risograph Night Sky", C::geometricModern, 1},
    {"soviet-constructivist", "soviet-constructivist.png", "Soviet Constructivist", C::geometricModern, 1},
    {"tiny-stars", "tiny-stars.png", "Tiny Stars", C::geometricModern, 1},
    {"victorian-mourning", "victorian-mourning.png", "Victorian Mourning", C::geometricModern, 1},
}};

} // namespace

// Returns a reference to the one table, so its address and the entries' addresses stay the same
// between calls.
const std::array<FolderIcon, 48>& FolderIcon::builtInIcons()
{
    return catalogue;
}

// Builds a new vector on each call, so a caller may sort or trim its result without touching the
// catalogue. For botanicalPrint it holds seven entries, from "botanical-risograph" to
// "woodblock-print"; a category without rows would give an empty vector.
std::vector<FolderIcon> FolderIcon::icons(FolderIconCategory category)
{
    std::vector<FolderIcon> result;
    for (const auto& entry : catalogue)
        if (entry.category == category)
            result.push_back(entry);
    return result;
}

// Compares byte for byte, so "persian-carpet" is found but "Persian-carpet", as its file name is
// spelled, is not. Were two rows to share an id, the first would win and the second could never be
// reached from here.
std::optional<FolderIcon> FolderIcon::icon(std::string_view id)
{
    for (const auto& entry : catalogue)
        if (entry.id == id)
            return entry;
    return std::nullopt;
}

} // namespace halcyonite
