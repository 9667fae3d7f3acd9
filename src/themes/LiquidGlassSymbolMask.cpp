/*
 * Has the platform draw a named symbol in white inside a centred box whose margin is (256 - 179.2)
 * / 2 = 38.4 pixels on each side.
 */
#include "themes/LiquidGlassSymbolMask.h"

#include "platform/SymbolImage.h"

namespace halcyonite {

QImage makeLensSymbolMask(const QString& name)
{
    if (name.isEmpty())
        return {};
    constexpr double side = kLensSymbolMaskSize;
    constexpr double box = 0.7 * side;
    const QRectF centred((side - box) * 0.5, (side - box) * 0.5, box, box);
    return platform::SymbolImage::image(name, QSize(kLensSymbolMaskSize, kLensSymbolMaskSize), centred, Qt::white);
}

} // namespace halcyonite
