#pragma once
// The item the glyph swarm draws (an emoji, a system symbol, a shape or a
// letter). The store keeps these six settings as properties of their own
// beside GlyphParameters; scenes carry them with the glyph theme.

#include "settings/ThemeOptions.h"

#include <QString>

namespace halcyonite {

struct GlyphItem {
    GlyphItemSource source = GlyphItemSource::sfSymbol;
    QString emoji = QStringLiteral("\u2728");
    QString sfSymbol = QStringLiteral("leaf");
    GlyphShapePreset shape = GlyphShapePreset::circle;
    QString letter = QStringLiteral("A");
    bool letterUppercase = true;

    friend bool operator==(const GlyphItem&, const GlyphItem&) = default;
};

} // namespace halcyonite
