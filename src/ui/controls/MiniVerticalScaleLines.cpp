/*
 * Works out the end points of a vertical scale's two lines and appends them to painter paths. The
 * path builders and the class offered to QML both go through scaleTrack and scaleValueSegment, so
 * painted and QML lines agree when given the same numbers. Nothing is kept between calls.
 */
#include "ui/controls/MiniVerticalScaleLines.h"

#include "ui/controls/VerticalScaleGeometry.h"

namespace halcyonite::ui {

namespace {

void add(QPainterPath& path, const ScaleSegment& s)
{
    path.moveTo(s.from);
    path.lineTo(s.to);
}

} // namespace

double scaleLineHeight(double offered)
{
    // Written so that a height that is not a number also becomes 1.
    return offered > 1 ? offered : 1.0;
}

double scaleValueTop(double value, double lower, double upper, double height)
{
    return height - height * verticalScaleFraction(value, lower, upper);
}

ScaleSegment scaleTrack(double x, double height)
{
    return {{x, 0}, {x, height}};
}

ScaleSegment scaleValueSegment(double x, double top, double height)
{
    return {{x, top}, {x, height}};
}

void addScaleTrack(QPainterPath& path, double x, double height)
{
    add(path, scaleTrack(x, height));
}

void addScaleValue(QPainterPath& path, double x, double top, double height)
{
    add(path, scaleValueSegment(x, top, height));
}

ScaleSegment MiniVerticalScaleLines::track(double offeredHeight)
{
    return scaleTrack(kScaleLineX, scaleLineHeight(offeredHeight));
}

ScaleSegment MiniVerticalScaleLines::valueSegment(double value, double lower, double upper, double offeredHeight)
{
    // Raised once and used for both ends: an offered height of 0 gives h = 1, so a fraction of 0.5
    // runs from 0.5 down to 1.
    const double h = scaleLineHeight(offeredHeight);
    return scaleValueSegment(kScaleLineX, scaleValueTop(value, lower, upper, h), h);
}

} // namespace halcyonite::ui
