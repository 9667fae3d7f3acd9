#pragma once
// Where the small vertical scale of a slider row draws its marker and what
// value a pointer height means. The lower bound is at the bottom; y grows
// downwards from the scale's top. A range whose bounds are equal draws a
// value above it at the top and any other at the bottom, and any pointer sets
// it to that bound.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

// Fraction of the range, clamped to 0...1: 0 for a value that is not a
// number or equal to both bounds, 1 above equal bounds.
double verticalScaleFraction(double value, double lower, double upper);
// The marker's y for a scale `height` high (at least 1).
double verticalScaleMarkerY(double value, double lower, double upper, double height);
// The value a pointer at `y` sets: pinned to the bounds outside the scale.
double verticalScaleValueAt(double y, double lower, double upper, double height);

class VerticalScaleGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static double markerY(double value, double lower, double upper, double height)
    {
        return verticalScaleMarkerY(value, lower, upper, height);
    }
    Q_INVOKABLE static double valueAt(double y, double lower, double upper, double height)
    {
        return verticalScaleValueAt(y, lower, upper, height);
    }
    // A bound label in the scale's C-style format.
    Q_INVOKABLE static QString formatted(const QString& format, double value);
};

} // namespace halcyonite::ui
