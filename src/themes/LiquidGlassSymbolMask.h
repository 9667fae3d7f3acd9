#pragma once
// The liquid glass lens in the shape of a system symbol: the symbol as a
// white silhouette centred in a 256 x 256 transparent square, as large as
// fits a 179.2-pixel box (0.7 of the side), so its outline has room for the
// shader's soft edge. Row 0 is the top. Drawn with QPainter on a QImage: any
// thread.

#include <QImage>
#include <QString>

namespace halcyonite {

inline constexpr int kLensSymbolMaskSize = 256;

// Null for an empty or unknown name (or artwork that cannot be read).
QImage makeLensSymbolMask(const QString& name);

} // namespace halcyonite
