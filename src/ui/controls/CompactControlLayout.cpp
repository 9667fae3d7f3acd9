/*
 * Lays out the visible children as a grid, entirely inside updatePolish(). Everything else here
 * only calls polish(): the setters, a child coming or going, a watched child changing its implicit
 * size or visibility, and a change of this item's width. Qt Quick runs the polish once before the
 * next frame, so several changes in one turn cost one layout.
 */
#include "ui/controls/CompactControlLayout.h"

#include "ui/controls/CompactControlFrames.h"

namespace halcyonite::ui {

CompactControlLayout::CompactControlLayout(QQuickItem* parent) : QQuickItem(parent) {}

void CompactControlLayout::setColumns(int columns)
{
    if (columns == columns_)
        return;
    columns_ = columns;
    emit columnsChanged();
    polish();
}

void CompactControlLayout::setSpacing(qreal spacing)
{
    if (spacing == spacing_)
        return;
    spacing_ = spacing;
    emit spacingChanged();
    polish();
}

QList<QQuickItem*> CompactControlLayout::controls() const
{
    QList<QQuickItem*> visible;
    for (QQuickItem* child : childItems()) {
        // A Repeater is a child item too, but it only makes the controls.
        if (child->isVisible() && !child->inherits("QQuickRepeater"))
            visible.append(child);
    }
    return visible;
}

void CompactControlLayout::watch(QQuickItem* child)
{
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
}

void CompactControlLayout::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemChildAddedChange) {
        watch(data.item);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // A child moved to another parent stays alive, so without this its later size changes
        // would still polish this item.
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void CompactControlLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The layout sets the implicit height, which may change the actual height, so only a new width
    // asks for another pass.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void CompactControlLayout::updatePolish()
{
    const QList<QQuickItem*> items = controls();
    const CompactControlSizes sizes{
        [&](int i) { return QSizeF(items[i]->implicitWidth(), items[i]->implicitHeight()); },
        [&](int i, double) { return double(items[i]->implicitHeight()); },
    };
    // Measured with no width offered, so the implicit width does not depend on the width a parent
    // has given. With 2 controls and 3 columns, it is that of two ideal cells.
    const auto ideal = compactControlFrames(std::nullopt, int(items.size()), columns_, spacing_, sizes);
    setImplicitWidth(compactControlExtent(ideal).width());
    // A width of zero counts as none offered, so an item not yet sized is laid out at its ideal
    // width.
    const std::optional<double> offered = width() > 0 ? std::optional<double>(width()) : std::nullopt;
    const auto frames = compactControlFrames(offered, int(items.size()), columns_, spacing_, sizes);
    setImplicitHeight(compactControlExtent(frames).height());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        items[qsizetype(i)]->setPosition(frames[i].topLeft());
        items[qsizetype(i)]->setSize(frames[i].size());
    }
}

} // namespace halcyonite::ui
