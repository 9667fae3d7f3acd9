#pragma once
// A layout that fills rows left to right and centres each row, the way the
// theme icon bar wraps its icons:
//
//     FlowLayout { width: parent.width - 56; spacing: 2; Repeater { ... } }
//
// A child starts a new row when its row already holds one and the running
// width plus `spacing` plus the child's width would pass the width. Each row
// is centred, so a row wider than the layout (one child wider than it)
// overhangs both sides equally; children are centred vertically in their
// row; rows are `spacing` apart. Without a width of its own the layout puts
// everything in one row and is as wide as that row.
//
// Children keep their own sizes. As with Qt Quick's positioners, a child
// that is hidden or has no width or height takes no place (a Repeater is
// such a child).
//
// The rules are plain functions over child sizes so they can be checked
// without a window.

#include <QPointF>
#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace halcyonite::ui {

// The children of each row, as indices into `sizes`.
using FlowRows = std::vector<std::vector<std::size_t>>;

FlowRows flowRows(const std::vector<QSizeF>& sizes, std::optional<double> width, double spacing);
// The size the layout needs: the width it was given (0 with none) by the
// rows' heights and the spacing between them.
QSizeF flowFittingSize(const std::vector<QSizeF>& sizes, std::optional<double> width, double spacing);
// Each child's top-left corner within `bounds`, rows made for `width`.
std::vector<QPointF> flowPlacement(const std::vector<QSizeF>& sizes, const QRectF& bounds, std::optional<double> width,
                                   double spacing);

class FlowLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit FlowLayout(QQuickItem* parent = nullptr);

    double spacing() const { return spacing_; }
    void setSpacing(double spacing);

signals:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;
    void componentComplete() override;

private:
    std::vector<QQuickItem*> placedChildren() const;

    double spacing_ = 0;
};

} // namespace halcyonite::ui
