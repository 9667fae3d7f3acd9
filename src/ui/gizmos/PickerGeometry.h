#pragma once
// The mappings of the direct-manipulation pads: the sun pad (fractions of
// the pad, y down), the helix position pad (a parameter range across the
// pad, y down, markers clamped to the edges) and the rotation gizmo (an
// angle from the centre, 0 to the right, positive clockwise on screen).
// A zero-sized pad divides by 1, never by zero.

#include <QObject>
#include <QPointF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace halcyonite::ui {

// Where the sun marker sits for bound fractions (drawn clamped to 0...1).
QPointF sunMarkerPoint(double positionX, double positionY, double width, double height);
// The fractions a pointer at (x, y) sets, clamped to 0...1, as 32-bit floats.
QPointF sunPositionAt(double x, double y, double width, double height);

// Where a helix instance at (positionX, positionY) is drawn: the values
// clamped to the range, mapped in 32-bit floats, scaled in doubles.
QPointF helixMarkerPoint(float positionX, float positionY, float minPosition, float maxPosition, double width,
                         double height);
// The position a pointer at (x, y) gives an instance.
QPointF helixPositionAt(double x, double y, float minPosition, float maxPosition, double width, double height);

// The gizmo's angle for a pointer at (x, y), or none within 2 points of the
// centre (the angle is then left alone).
std::optional<float> gizmoAngleAt(double x, double y, double width, double height);
// The handle of the gizmo for an angle: 0.34 of the side from the centre.
QPointF gizmoHandlePoint(double rotation, double width, double height);

// The same for QML.
class PickerGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QPointF sunMarker(double px, double py, double w, double h)
    {
        return sunMarkerPoint(px, py, w, h);
    }
    Q_INVOKABLE static QPointF sunPosition(double x, double y, double w, double h) { return sunPositionAt(x, y, w, h); }
    Q_INVOKABLE static QPointF gizmoHandle(double rotation, double w, double h)
    {
        return gizmoHandlePoint(rotation, w, h);
    }
    // undefined within 2 points of the centre.
    Q_INVOKABLE static QVariant gizmoAngle(double x, double y, double w, double h)
    {
        const auto angle = gizmoAngleAt(x, y, w, h);
        return angle ? QVariant(double(*angle)) : QVariant();
    }
};

} // namespace halcyonite::ui
