#pragma once
// The glyph swarm's one picture: the chosen emoji, system symbol, shape or
// letter, drawn on a transparent square (the shaders scale it to every item's
// size on screen). Symbols, shapes and letters are white silhouettes the
// shader colours; emoji keep their own colours.
//
// Within an s-pixel square (s is 128 for the theme):
//   emoji   set at 0.72 s in Noto Color Emoji, ink centred; an empty emoji
//           is "✨"
//   symbol  fitted into the square inset by 0.14 s on every side; an empty
//           name is "sparkles"; a name no artwork draws is a white disc
//           inscribed in that inset square
//   shape   filled in the inset square: circle, rounded square (corner radii
//           0.22 of its side), triangle pointing up, diamond, hexagon with
//           corners at top and bottom, five-pointed star (outer radius 0.5,
//           inner 0.22 of the side) with one point straight down
//   letter  the first character (one user-perceived character) of the text
//           without surrounding white space, or "A"; the system font at
//           0.72 s, semibold, white, ink centred
// Row 0 of the image is its top. Draws with QPainter on a QImage: any thread.

#include <QImage>

#include "themes/GlyphKey.h"

namespace halcyonite {

// Null only when an s x s image cannot be made (s < 1 or out of memory).
QImage makeGlyphImage(int size, const GlyphKey& key);

} // namespace halcyonite
