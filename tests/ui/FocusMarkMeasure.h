#pragma once
// The keyboard's mark on a control, measured on the window's pictures: one
// grab without the focus and one with it. The pixels that change (round the
// control, 6 points either side of its edge) are the mark. Enough of them
// (at least half the control's perimeter) must contrast 3:1 or more (WCAG's
// ratio for what is not text) with the control's fill (the commonest colour
// of a band just inside its edge), and enough with its surround (the
// commonest colour of a band beyond where a mark goes): a one-colour edge
// does both; a double ring does it with its inner ring against the fill and
// its outer one against the window.
//
// A mark outside the control that is as dark (or as light) as the fill
// still stands out from it when a line contrasting 3:1 with both lies
// between them in the focused picture: the inner ring of a two-tone ring
// (black and white, so that one of them contrasts with any fill) or a gap
// of window. That line need not be a change: the white inner ring on a
// light window is drawn over nearly the same colour, yet it is what parts
// the black ring from a near-black picture. A mark touching the fill, or
// parted from it only by what is as faint against it (a pale ring round a
// white field with the window between), is still judged by its own colour.

#include "QuickWindowWaits.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace halcyonite::testing {

inline double relativeLuminance(QRgb c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(qRed(c) / 255.0) + 0.7152 * channel(qGreen(c) / 255.0) + 0.0722 * channel(qBlue(c) / 255.0);
}

inline double contrastRatio(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The commonest colour of `image` inside `area` and outside `hole`.
inline QRgb commonestColour(const QImage& image, QRect area, QRect hole = {})
{
    QHash<QRgb, int> counts;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!hole.contains(x, y))
                ++counts[image.pixel(x, y) | 0xff000000];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            best = it.key();
            most = it.value();
        }
    return best;
}

struct FocusMark {
    QRgb fill = 0;
    QRgb surround = 0;
    // The commonest colour of the pixels that stand out from each (against
    // the fill, of a parted mark's parting line).
    QRgb againstFill = 0;
    QRgb againstSurround = 0;
    int changed = 0;
    int standingOnFill = 0;
    int standingOnSurround = 0;
    int needed = 0;

    bool standsOut() const { return standingOnFill >= needed && standingOnSurround >= needed; }
    // One row of the printed table.
    void print(const char* control, bool dark) const
    {
        const auto name = [](QRgb c) { return QColor(c).name().toStdString(); };
        std::printf("%-32s %-5s fill %s: %s %5.2f:1 (%d px)  surround %s: %s %5.2f:1 (%d px)  of %d changed, "
                    "needs %d\n",
                    control, dark ? "dark" : "light", name(fill).c_str(), name(againstFill).c_str(),
                    standingOnFill ? contrastRatio(againstFill, fill) : 0.0, standingOnFill, name(surround).c_str(),
                    name(againstSurround).c_str(), standingOnSurround ? contrastRatio(againstSurround, surround) : 0.0,
                    standingOnSurround, changed, needed);
        std::fflush(stdout);
    }
};

// The first pixel of `picture` on the straight way from `from` (outside
// `control`) to the control's nearest pixel that contrasts 3:1 with both
// `fill` and `colour` (the colour at `from`): the line that parts them.
inline std::optional<QRgb> partingLine(const QImage& picture, QPoint from, QRect control, QRgb fill, QRgb colour)
{
    const QPoint to(std::clamp(from.x(), control.left(), control.right()),
                    std::clamp(from.y(), control.top(), control.bottom()));
    const QPoint way = to - from;
    const int steps = std::max(std::abs(way.x()), std::abs(way.y()));
    for (int step = 1; step < steps; ++step) {
        const QPoint at(from.x() + int(std::lround(double(way.x()) * step / steps)),
                        from.y() + int(std::lround(double(way.y()) * step / steps)));
        if (control.contains(at) || !picture.rect().contains(at))
            break;
        const QRgb line = picture.pixel(at) | 0xff000000;
        if (contrastRatio(line, fill) >= 3 && contrastRatio(line, colour) >= 3)
            return line;
    }
    return std::nullopt;
}

// Grabs `window` before and after `focus` takes the focus (by Tab) and
// measures the mark round `bounds`; the focus stays. `mark.needed` is 0
// when a picture could not be had.
inline FocusMark measureFocusMark(QQuickWindow* window, QQuickItem* focus, QQuickItem* bounds)
{
    FocusMark result;
    if (!waitForStillPicture(window))
        return result;
    const QImage plain = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    focus->forceActiveFocus(Qt::TabFocusReason);
    if (!focus->hasActiveFocus() || !waitForFrame(window))
        return result;
    // A text field's caret blinks, so its picture never holds still; the
    // caret's few pixels do not count towards the mark anyway.
    (void)waitForStillPicture(window, 1500);
    const QImage marked = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    if (plain.isNull() || plain.size() != marked.size())
        return result;

    // Device pixels: the grab may be scaled.
    const double scale = double(plain.width()) / window->width();
    const QRectF box = bounds->mapRectToScene(QRectF(0, 0, bounds->width(), bounds->height()));
    const QRect control(QPoint(int(std::floor(box.left() * scale)), int(std::floor(box.top() * scale))),
                        QPoint(int(std::ceil(box.right() * scale)) - 1, int(std::ceil(box.bottom() * scale)) - 1));
    const int reach = int(std::ceil(6 * scale));
    const QRect area = control.adjusted(-reach, -reach, reach, reach);
    const int near = int(std::ceil(2 * scale));
    const int far = int(std::ceil(6 * scale));
    result.fill =
        commonestColour(plain, control.adjusted(near, near, -near, -near), control.adjusted(far, far, -far, -far));
    result.surround = commonestColour(plain, area.adjusted(-reach, -reach, reach, reach), area);
    result.needed = control.width() + control.height();

    QHash<QRgb, int> onFill;
    QHash<QRgb, int> onSurround;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!plain.rect().contains(x, y))
                continue;
            const QRgb before = plain.pixel(x, y);
            const QRgb after = marked.pixel(x, y) | 0xff000000;
            const int difference =
                std::max({std::abs(qRed(before) - qRed(after)), std::abs(qGreen(before) - qGreen(after)),
                          std::abs(qBlue(before) - qBlue(after))});
            if (difference <= 24)
                continue;
            ++result.changed;
            // What stands against the fill: the pixel itself, else the line
            // that parts it from the fill.
            std::optional<QRgb> onFillColour;
            if (contrastRatio(after, result.fill) >= 3)
                onFillColour = after;
            else if (!control.contains(x, y))
                onFillColour = partingLine(marked, {x, y}, control, result.fill, after);
            if (onFillColour) {
                ++result.standingOnFill;
                ++onFill[*onFillColour];
            }
            if (contrastRatio(after, result.surround) >= 3) {
                ++result.standingOnSurround;
                ++onSurround[after];
            }
        }
    const auto commonest = [](const QHash<QRgb, int>& counts) {
        QRgb best = 0;
        int most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) {
                best = it.key();
                most = it.value();
            }
        return best;
    };
    result.againstFill = commonest(onFill);
    result.againstSurround = commonest(onSurround);
    return result;
}

} // namespace halcyonite::testing
