#pragma once
// Which open icon artwork draws each system symbol name the application uses.
// Symbol names are stored in settings and scenes exactly as the user picked
// them ("leaf", "star.fill", "drop.fill"); this table is the only place that
// knows how a name is drawn here, and it is also the list the symbol picker
// offers. A name not in the table is an unknown symbol: callers take their
// own fallback. Names never reach the file system: only the table's artwork
// names do.

#include <span>
#include <string_view>

namespace halcyonite::platform {

enum class SymbolArtworkSet {
    // Bootstrap Icons: one SVG file per icon (Debian's bootstrap-icons).
    bootstrap,
    // Material Design Icons: glyphs of one SVG font (Debian's
    // fonts-materialdesignicons-webfont), for the few subjects Bootstrap
    // lacks, such as a leaf.
    materialDesign,
};

struct SymbolArtwork {
    std::string_view name; // the system symbol name
    SymbolArtworkSet set;
    std::string_view artwork; // the icon's name in its set
};

// Every known symbol, in the order a picker lists them.
std::span<const SymbolArtwork> symbolArtworkTable();

// Exact, case-sensitive match; null for an unknown name.
const SymbolArtwork* findSymbolArtwork(std::string_view name);

} // namespace halcyonite::platform
