#pragma once
// What a popover or a sheet lets through of what lies behind it, measured on
// the window's pictures: one grab with a busy picture behind it (the ticker
// theme's cover: bright bands and white type on black) and one without. Over
// its frame the two must not differ: a fill that is not wholly opaque lets
// the picture's edges and type through, faintly but plainly (a 2 % see-through
// light fill showed the ticker card's words inside a picker's list). Its
// rounded corners and the one-pixel edge are drawn smooth over what is behind
// them and are left out. Its texts are measured on both pictures, each
// against the commonest colour of its own box (the plate it stands on, a
// button's or the frame's), by WCAG's ratio: what is behind may cost a text
// nothing, and one that reads at 4.5:1 on a bare ground keeps it.

#include "FocusMarkMeasure.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStyleHints>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace halcyonite::testing {

// The busy picture the tests put behind a popover: the theme card's cover.
inline QString busyPicturePath()
{
    return QStringLiteral(HALCYONITE_SOURCE_DIR "/docs/screenshots/ticker.png");
}

// A caret that does not blink while it lives: a blinking one in a field on
// the popover would differ between the two pictures.
class SteadyCaret {
public:
    SteadyCaret() : was_(QGuiApplication::styleHints()->cursorFlashTime())
    {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    ~SteadyCaret() { QGuiApplication::styleHints()->setCursorFlashTime(was_); }
    SteadyCaret(const SteadyCaret&) = delete;
    SteadyCaret& operator=(const SteadyCaret&) = delete;

private:
    int was_;
};

// The frame a popover's or sheet's fill covers, in the window: its
// background item (a picker's) or its card (a sheet's).
inline QRectF frameInWindow(QQuickItem* frame)
{
    return frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
}

struct ShowThrough {
    int difference = 0; // the largest, of any channel, 0 to 255
    QPoint at;
    int pixels = 0; // how many pixels differ
};

// Where `with` and `without` (pictures of one window) differ inside `frame`
// but for its edge and its corners of `radius`.
inline ShowThrough showThrough(const QImage& with, const QImage& without, QRectF frame, qreal radius)
{
    ShowThrough result;
    const QRect inside = frame.toAlignedRect().adjusted(2, 2, -2, -2) & with.rect() & without.rect();
    const int corner = int(std::ceil(radius)) + 1;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const bool nearTopOrBottom = y < inside.top() + corner || y > inside.bottom() - corner;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (nearTopOrBottom && (x < inside.left() + corner || x > inside.right() - corner))
                continue;
            const QRgb a = with.pixel(x, y);
            const QRgb b = without.pixel(x, y);
            const int difference =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            if (difference == 0)
                continue;
            ++result.pixels;
            if (difference > result.difference) {
                result.difference = difference;
                result.at = {x, y};
            }
        }
    }
    return result;
}

struct TextOnPlate {
    std::string text;
    double ratio = 0;
};

namespace detail {

inline bool isText(const QQuickItem* item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// The part of `item` that is drawn: its box in the window, cut by the boxes
// of the ancestors that clip it.
inline QRectF drawnBox(const QQuickItem* item)
{
    QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem* above = item->parentItem(); above; above = above->parentItem())
        if (above->clip())
            box &= above->mapRectToScene(QRectF(0, 0, above->width(), above->height()));
    return box;
}

inline qreal drawnOpacity(const QQuickItem* item)
{
    qreal opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

inline void collectTexts(QQuickItem* item, const QImage& picture, QRectF frame, std::vector<TextOnPlate>& out)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (isText(item)) {
        const QString text = item->property("text").toString().trimmed();
        const QRect box = (drawnBox(item) & frame).toAlignedRect() & picture.rect();
        if (!text.isEmpty() && box.width() > 2 && box.height() > 2) {
            const QRgb plate = commonestColour(picture, box);
            const QColor ink = item->property("color").value<QColor>();
            const qreal alpha = ink.alphaF() * drawnOpacity(item);
            const QRgb drawn = qRgb(int(std::lround(ink.red() * alpha + qRed(plate) * (1 - alpha))),
                                    int(std::lround(ink.green() * alpha + qGreen(plate) * (1 - alpha))),
                                    int(std::lround(ink.blue() * alpha + qBlue(plate) * (1 - alpha))));
            out.push_back({text.toStdString(), contrastRatio(drawn, plate)});
        }
    }
    for (QQuickItem* child : item->childItems())
        collectTexts(child, picture, frame, out);
}

} // namespace detail

// Every text drawn inside `frame` under `top` (a popover's or sheet's own
// items), each with its contrast on `picture`.
inline std::vector<TextOnPlate> textsOnPlates(QQuickItem* top, const QImage& picture, QRectF frame)
{
    std::vector<TextOnPlate> texts;
    detail::collectTexts(top, picture, frame, texts);
    return texts;
}

} // namespace halcyonite::testing
