/*
 * Paints a named symbol in one colour as a Qt Quick item. The setters ignore an equal value,
 * otherwise store it, signal and request a repaint; paint later hands the stored state to the
 * platform's symbol drawing.
 */
#include "ui/controls/SymbolIcon.h"

#include <QPainter>

#include <algorithm>

#include "platform/SymbolImage.h"

namespace halcyonite::ui {

SymbolIcon::SymbolIcon(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(size_, size_);
}

void SymbolIcon::setName(const QString& name)
{
    if (name == name_)
        return;
    name_ = name;
    emit nameChanged();
    update();
}

void SymbolIcon::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    emit colorChanged();
    update();
}

void SymbolIcon::setSize(qreal size)
{
    if (size == size_)
        return;
    size_ = size;
    // Layouts follow the implicit size, so it has to change along with the symbol's size.
    setImplicitSize(size, size);
    emit sizeChanged();
    update();
}

bool SymbolIcon::known() const
{
    return platform::SymbolImage::isKnown(name_);
}

void SymbolIcon::paint(QPainter* painter)
{
    if (name_.isEmpty() || width() <= 0 || height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // The symbol is `size` points tall at most, centred in whatever frame the
    // layout gives the item.
    const qreal side = std::min({size_, width(), height()});
    // At size 12 in a 20 by 10 item, side is 10 and the box starts at (5, 0).
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    platform::SymbolImage::draw(*painter, name_, box, color_);
}

} // namespace halcyonite::ui
