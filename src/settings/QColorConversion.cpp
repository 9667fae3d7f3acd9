/*
 * Converts colours between QColor and RGBColor.
 */
#include "settings/QColorConversion.h"

namespace halcyonite {

RGBColor rgbFromQColor(const QColor& color)
{
    if (!color.isValid())
        return {1.0f, 1.0f, 1.0f};
    // A colour held as HSV or CMYK is converted once here, not again at each component read.
    const QColor rgb = color.toRgb();
    return {float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF())};
}

QColor qColorFromRgb(RGBColor color)
{
    return QColor::fromRgbF(color.red, color.green, color.blue);
}

} // namespace halcyonite
