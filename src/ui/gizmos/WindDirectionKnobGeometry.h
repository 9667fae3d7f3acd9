#pragma once
// The rules of the wind direction knob. Angles are degrees, 0 pointing right
// and growing clockwise on screen (y down), so 90 points down and 270 up. The
// knob shows any angle it is given normalised into 0 <= n < 360; what it
// writes comes from the pointer's direction alone.
//
//     normalizedDegrees(725) == 5;  headerText(359.5) == "360°"
//     angleAt({200, 58}, 116) == 0;  angleAt({58, 58}, 116) == nullopt

#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace halcyonite::ui {

// The remainder of `degrees` by 360 with its sign, plus 360 when negative; an
// angle that is not a finite number shows as 0.
double normalizedDegrees(double degrees);
// The header's value: the normalised angle rounded half away from zero, then
// the degree sign ("0°" ... "360°").
QString degreesText(double degrees);
// The needle's tip, 0.36 of the dial's side from its centre, for a dial
// `side` wide.
QPointF needleTip(double degrees, double side);
// The angle a pointer at `p` (dial coordinates) sets; none on the centre
// (within 0.001 on both axes), where the angle is left as it is.
std::optional<double> angleAt(QPointF p, double side);
// Whether a press at `p` is inside the circle inscribed in the dial.
bool insideDial(QPointF p, double side);

class WindDirectionKnobGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static double normalized(double degrees) { return normalizedDegrees(degrees); }
    Q_INVOKABLE static QString header(double degrees) { return degreesText(degrees); }
    Q_INVOKABLE static QPointF tip(double degrees, double side) { return needleTip(degrees, side); }
    // The angle for the pointer, or undefined on the centre.
    Q_INVOKABLE static QVariant angle(double x, double y, double side);
    Q_INVOKABLE static bool inside(double x, double y, double side) { return insideDial({x, y}, side); }
};

} // namespace halcyonite::ui
