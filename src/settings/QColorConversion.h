#pragma once
// The one crossing between QML colours and the settings' sRGB components.
// Every colour control converts here, so a picked colour is stored the same
// way whichever property or record field it lands in: its sRGB red, green
// and blue; its opacity dropped; white when it has no colour at all (an
// invalid QColor, as an empty colour well gives).

#include "settings/ColorComponents.h"

#include <QColor>

namespace halcyonite {

RGBColor rgbFromQColor(const QColor& color);
QColor qColorFromRgb(RGBColor color);

} // namespace halcyonite
