#pragma once
// The rules of the vertical fader: a fill rising from the bottom over H - 10
// with an 8-point stub when empty, the knob bar at the fill's top, and the
// pointer read over the full height H (so the knob sits a little below the
// pointer near the top and above it near the bottom). Values outside the
// range draw as its ends; a range with equal bounds draws a value above it
// full and any other empty.
//
//     fill(1.5, 0, 3, 120) == 55;  knobY(1.5, 0, 3, 120) == 60
//     valueAt(-20, 0, 3, 120) == 3  // past the top pins the upper bound

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class VerticalIntensityGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // The drawn fill, stub included: the larger of (H - 10) * f and 8.
    Q_INVOKABLE static double fill(double value, double lower, double upper, double height);
    // The knob's centre: (H - 5) - (H - 10) * f.
    Q_INVOKABLE static double knobY(double value, double lower, double upper, double height);
    // The value a pointer at `y` sets: 1 - y / max(H, 1), clamped to 0...1,
    // across the range.
    Q_INVOKABLE static double valueAt(double y, double lower, double upper, double height);
};

} // namespace halcyonite::ui
