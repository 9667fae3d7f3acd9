/*
 * Breaks child sizes into rows, measures the rows and works out positions, then applies the result
 * to a Qt Quick item's children. Measuring and placing build their rows with the same function, so
 * for equal input the height and the positions agree. In the item, changes to children, spacing or
 * size only request a polish; updatePolish() does the work and sets the implicit size before it
 * moves the children.
 */
#include "ui/controls/FlowLayout.h"

#include <algorithm>
#include <limits>

namespace halcyonite::ui {

namespace {

double rowHeight(const std::vector<QSizeF>& sizes, const std::vector<std::size_t>& row)
{
    double height = 0;
    for (std::size_t i : row)
        height = std::max(height, sizes[i].height());
    return height;
}

double rowWidth(const std::vector<QSizeF>& sizes, const std::vector<std::size_t>& row, double spacing)
{
    double width = 0;
    for (std::size_t i : row)
        width += sizes[i].width();
    // An empty row would come out as minus one spacing, so callers pass rows that hold a child.
    return width + spacing * (static_cast<double>(row.size()) - 1);
}

} // namespace

FlowRows flowRows(const std::vector<QSizeF>& sizes, std::optional<double> width, double spacing)
{
    const double available = width.value_or(std::numeric_limits<double>::infinity());
    FlowRows rows;
    double running = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const double w = sizes[i].width();
        // The first child is placed without a width check, so one wider than the whole layout
        // still gets a row.
        if (rows.empty() || rows.back().empty()) {
            if (rows.empty())
                rows.emplace_back();
            rows.back().push_back(i);
            running += w;
            continue;
        }
        running += spacing;
        // With width 100, spacing 10 and three children of 40, `running` goes 40, 90, then 100 +
        // 40 passes 100 and the third opens a row. An exact fit stays in the row.
        if (running + w > available) {
            rows.push_back({i});
            running = w;
        } else {
            rows.back().push_back(i);
            running += w;
        }
    }
    return rows;
}

QSizeF flowFittingSize(const std::vector<QSizeF>& sizes, std::optional<double> width, double spacing)
{
    const FlowRows rows = flowRows(sizes, width, spacing);
    double height = 0;
    for (const auto& row : rows)
        height += rowHeight(sizes, row);
    // The guard matters when there are no rows: size() - 1 is unsigned and would wrap to a huge
    // number.
    if (rows.size() > 1)
        height += spacing * static_cast<double>(rows.size() - 1);
    return {width.value_or(0), height};
}

std::vector<QPointF> flowPlacement(const std::vector<QSizeF>& sizes, const QRectF& bounds, std::optional<double> width,
                                   double spacing)
{
    std::vector<QPointF> corners(sizes.size());
    const FlowRows rows = flowRows(sizes, width, spacing);
    double y = bounds.top();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double height = rowHeight(sizes, rows[r]);
        // Centred, so a row wider than the bounds overhangs both sides equally.
        double x = bounds.left() + (bounds.width() - rowWidth(sizes, rows[r], spacing)) * 0.5;
        for (std::size_t i : rows[r]) {
            corners[i] = {x, y + (height - sizes[i].height()) * 0.5};
            x += sizes[i].width() + spacing;
        }
        y += height;
        if (r + 1 < rows.size())
            y += spacing;
    }
    return corners;
}

FlowLayout::FlowLayout(QQuickItem* parent) : QQuickItem(parent) {}

void FlowLayout::setSpacing(double spacing)
{
    if (spacing == spacing_)
        return;
    spacing_ = spacing;
    emit spacingChanged();
    polish();
}

void FlowLayout::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemChildAddedChange) {
        QQuickItem* child = value.item;
        connect(child, &QQuickItem::widthChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::heightChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // A child that moved to another parent must no longer trigger layouts here.
        disconnect(value.item, nullptr, this, nullptr);
        polish();
    }
}

void FlowLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Child positions are relative to this item, so a mere move needs no new layout.
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void FlowLayout::componentComplete()
{
    QQuickItem::componentComplete();
    // Lay out now, so the first frame and the owner's first layout pass
    // already see the height.
    updatePolish();
}

std::vector<QQuickItem*> FlowLayout::placedChildren() const
{
    std::vector<QQuickItem*> placed;
    for (QQuickItem* child : childItems()) {
        // isVisible() also depends on the ancestors: while the layout itself is hidden no child
        // counts, and visibleChanged brings a new pass once it is shown.
        if (child->isVisible() && child->width() > 0 && child->height() > 0)
            placed.push_back(child);
    }
    return placed;
}

void FlowLayout::updatePolish()
{
    const std::vector<QQuickItem*> children = placedChildren();
    std::vector<QSizeF> sizes;
    sizes.reserve(children.size());
    for (QQuickItem* child : children)
        sizes.push_back(child->size());

    // Without a width of its own the layout is one row, as wide as the row.
    const FlowRows oneRow = flowRows(sizes, std::nullopt, spacing_);
    // Must come before width() is read below: without an explicit width the item takes its
    // implicit one, and the row is centred in that.
    setImplicitWidth(oneRow.empty() ? 0 : rowWidth(sizes, oneRow.front(), spacing_));
    const std::optional<double> proposal = widthValid() ? std::optional<double>(width()) : std::nullopt;
    setImplicitHeight(flowFittingSize(sizes, proposal, spacing_).height());

    const std::vector<QPointF> corners = flowPlacement(sizes, QRectF(0, 0, width(), height()), proposal, spacing_);
    // `children`, `sizes` and `corners` share one index. Only positions are set, so the size
    // signals connected in itemChange() stay quiet.
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->setPosition(corners[i]);
}

} // namespace halcyonite::ui
