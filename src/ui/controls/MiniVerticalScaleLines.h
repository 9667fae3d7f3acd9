#pragma once
// The two lines of the small vertical scale beside a slider: the track, and
// the value segment that rises from the track's bottom to the value. Each
// builder adds one move and one line to the path it is handed, nothing else
// (a QPainterPath drops a line of no length, which draws nothing anyway).
// Coordinates are the scale's drawing area (22 wide, y down); both lines
// stand at x = 10, a point left of that area's middle, as the scale has
// always drawn them.
//
//     const double h = scaleLineHeight(80);                           // 80
//     scaleTrack(kScaleLineX, h);                                      // (10,0)-(10,80)
//     scaleValueSegment(kScaleLineX, scaleValueTop(2.5, 0, 10, h), h); // (10,60)-(10,80)
//     QPainterPath path;
//     addScaleTrack(path, kScaleLineX, h);

#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

inline constexpr double kScaleLineX = 10;

// The height offered to the scale, raised to 1 when it is 1 or less.
double scaleLineHeight(double offered);
// Where the value segment starts: H - H * f, f the value's fraction of the
// range (verticalScaleFraction).
double scaleValueTop(double value, double lower, double upper, double height);

// QML reads it as `scaleSegment`.
struct ScaleSegment {
    Q_GADGET
    QML_VALUE_TYPE(scaleSegment)
    Q_PROPERTY(QPointF from MEMBER from)
    Q_PROPERTY(QPointF to MEMBER to)

public:
    QPointF from, to;

    friend bool operator==(const ScaleSegment&, const ScaleSegment&) = default;
};
ScaleSegment scaleTrack(double x, double height);
ScaleSegment scaleValueSegment(double x, double top, double height);

void addScaleTrack(QPainterPath& path, double x, double height);
void addScaleValue(QPainterPath& path, double x, double top, double height);

// The lines for QML.
class MiniVerticalScaleLines : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static halcyonite::ui::ScaleSegment track(double offeredHeight);
    Q_INVOKABLE static halcyonite::ui::ScaleSegment valueSegment(double value, double lower, double upper,
                                                                 double offeredHeight);
};

} // namespace halcyonite::ui
