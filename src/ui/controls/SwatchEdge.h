#pragma once
// The edge of a colour well. A well is a plate of its colour on a card, and
// a white well on a white card (or a black one on a dark card) would read as
// an empty box: its edge must stand out from the card whatever the colour.
// The edge is the well's own colour carried toward black on a light card
// (toward white on a dark one) until it has the contrast with the card that
// a control's boundary needs (3:1, as WCAG asks of non-text parts), and at
// least a quarter of the way, so it also shows against the well itself.
//
//     border.color: SwatchEdge.color(root.color, Appearance.windowBackground)

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class SwatchEdge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double minimumContrast = 3.0;
    static constexpr double minimumShift = 0.25;

    using QObject::QObject;

    // `fill` may be translucent: it is seen over the card, `backdrop`
    // (taken as opaque). The edge is opaque.
    Q_INVOKABLE static QColor color(const QColor& fill, const QColor& backdrop);

    // WCAG 2 relative luminance of an opaque sRGB colour, 0 ... 1.
    static double relativeLuminance(const QColor& color);
    // WCAG 2 contrast ratio, 1 ... 21.
    static double contrastRatio(const QColor& a, const QColor& b);
};

} // namespace halcyonite::ui
