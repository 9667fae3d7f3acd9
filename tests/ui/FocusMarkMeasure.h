#pragma once
// The keyboard's mark on a control, measured on the window's pictures: one
// grab without the focus and one with it. The pixels that change (round the
// control, 6 points either side of its edge) are the mark; those that
// contrast 3:1 or more (WCAG's ratio for what is not text) both with the
// control's fill (the commonest colour well inside it) and with its surround
// (the commonest in a band beyond where a mark goes) are the ones a person
// sees. Enough of them: at least half the control's perimeter.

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

namespace halcyonite::testing {

inline double relativeLuminance(QRgb c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(qRed(c) / 255.0) + 0.7152 * channel(qGreen(c) / 255.0)
         + 0.0722 * channel(qBlue(c) / 255.0);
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
    QRgb mark = 0; // the commonest colour of the pixels that stand out
    QRgb fill = 0;
    QRgb surround = 0;
    int changed = 0;
    int standing = 0;
    int needed = 0;

    bool standsOut() const { return standing >= needed; }
    // One row of the printed table.
    void print(const char* control, bool dark) const
    {
        std::printf("%-34s %-5s mark %s  fill %s %5.2f:1  surround %s %5.2f:1  %d of %d changed pixels stand out "
                    "(needs %d)\n",
                    control, dark ? "dark" : "light", qPrintable(QColor(mark).name()), qPrintable(QColor(fill).name()),
                    standing ? contrastRatio(mark, fill) : 0.0, qPrintable(QColor(surround).name()),
                    standing ? contrastRatio(mark, surround) : 0.0, standing, changed, needed);
        std::fflush(stdout);
    }
};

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
    const int in = int(std::ceil(4 * scale));
    result.fill = commonestColour(plain, control.adjusted(in, in, -in, -in));
    result.surround = commonestColour(plain, area.adjusted(-reach, -reach, reach, reach), area);
    result.needed = control.width() + control.height();

    QHash<QRgb, int> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!plain.rect().contains(x, y))
                continue;
            const QRgb before = plain.pixel(x, y);
            const QRgb after = marked.pixel(x, y);
            const int difference = std::max({std::abs(qRed(before) - qRed(after)),
                                             std::abs(qGreen(before) - qGreen(after)),
                                             std::abs(qBlue(before) - qBlue(after))});
            if (difference <= 24)
                continue;
            ++result.changed;
            if (contrastRatio(after, result.fill) >= 3 && contrastRatio(after, result.surround) >= 3) {
                ++result.standing;
                ++colours[after | 0xff000000];
            }
        }
    int most = 0;
    for (auto it = colours.cbegin(); it != colours.cend(); ++it)
        if (it.value() > most) {
            result.mark = it.key();
            most = it.value();
        }
    return result;
}

} // namespace halcyonite::testing
