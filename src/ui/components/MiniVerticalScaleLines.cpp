/*
 * Computes the two vertical lines of a small scale: a track over the full height and a segment
 * from the value's position down to the bottom. The free functions add them to a QPainterPath; the
 * class methods return the same lines as lists of x1, y1, x2, y2.
 */
#include "ui/components/MiniVerticalScaleLines.h"

#include "ui/components/VerticalScaleGeometry.h"

namespace halcyonite::ui {

namespace {

QVariantList endpoints(const QPainterPath& path)
{
    // One move and one line.
    const QPainterPath::Element a = path.elementAt(0);
    const QPainterPath::Element b = path.elementAt(1);
    return {a.x, a.y, b.x, b.y};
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

void addScaleTrack(QPainterPath& path, double x, double height)
{
    path.moveTo(x, 0);
    path.lineTo(x, height);
}

void addScaleValue(QPainterPath& path, double x, double top, double height)
{
    path.moveTo(x, top);
    path.lineTo(x, height);
}

QVariantList MiniVerticalScaleLines::track(double offeredHeight)
{
    QPainterPath path;
    addScaleTrack(path, kScaleLineX, scaleLineHeight(offeredHeight));
    return endpoints(path);
}

QVariantList MiniVerticalScaleLines::valueSegment(double value, double lower, double upper, double offeredHeight)
{
    const double h = scaleLineHeight(offeredHeight);
    QPainterPath path;
    addScaleValue(path, kScaleLineX, scaleValueTop(value, lower, upper, h), h);
    return endpoints(path);
}

} // namespace halcyonite::ui
