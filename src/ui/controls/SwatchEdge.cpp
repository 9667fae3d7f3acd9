#include "ui/controls/SwatchEdge.h"

#include <cmath>

namespace halcyonite::ui {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor mixed(const QColor& from, const QColor& to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

} // namespace

double SwatchEdge::relativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double SwatchEdge::contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor SwatchEdge::color(const QColor& fill, const QColor& backdrop)
{
    const QColor card = backdrop.toRgb();
    // What the eye sees of the well: its colour over the card.
    const QColor seen = mixed(card, fill.toRgb(), fill.alphaF());
    // Away from the card: toward black on a light card, white on a dark one.
    // Black and white reach at least 4.5:1 with any card, so the walk ends.
    const QColor far = relativeLuminance(card) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    for (double share = minimumShift; share < 1.0; share += 0.01) {
        const QColor edge = mixed(seen, far, share);
        if (contrastRatio(edge, card) >= minimumContrast)
            return edge;
    }
    return far;
}

} // namespace halcyonite::ui
