#pragma once
// What the glyph swarm's picture is drawn from: the item source and all four
// item choices, whichever the source uses. Every field takes part in
// equality, so changing the emoji while a shape is shown still draws the
// picture again (cheap, and the picture never lags a setting).

#include <QString>

#include "settings/ThemeOptions.h"

namespace halcyonite {

struct SettingsSnapshot;

struct GlyphKey {
    GlyphItemSource source = GlyphItemSource::emoji;
    QString emoji;
    QString sfSymbol;
    GlyphShapePreset shape = GlyphShapePreset::circle;
    QString letter = QStringLiteral("A"); // already in the chosen case

    // The key a snapshot asks for: its letter text whole, in upper case when
    // glyphLetterUppercase is set, else in lower case.
    static GlyphKey from(const SettingsSnapshot& settings);

    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

} // namespace halcyonite
