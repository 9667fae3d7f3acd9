/*
 * Copies a snapshot's glyph choices into a key; the letter is folded to one case, so "a" and "A"
 * give equal keys.
 */
#include "themes/GlyphKey.h"

#include "settings/SettingsSnapshot.h"

namespace halcyonite {

GlyphKey GlyphKey::from(const SettingsSnapshot& settings)
{
    GlyphKey key;
    key.source = settings.glyphItemSource;
    key.emoji = settings.glyphEmoji;
    key.sfSymbol = settings.glyphSymbol;
    key.shape = settings.glyphShape;
    key.letter = settings.glyphLetterUppercase ? settings.glyphLetter.toUpper() : settings.glyphLetter.toLower();
    return key;
}

} // namespace halcyonite
