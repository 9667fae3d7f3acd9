#pragma once
// The grid of compact controls as a Qt Quick item: its visible children are
// the controls, in order, placed by compactControlFrames(). A child's
// implicit size is its ideal size and its implicit height its height at
// any width. The item's implicit width is the grid's width with nothing
// proposed; its implicit height follows its actual width.

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class CompactControlLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit CompactControlLayout(QQuickItem* parent = nullptr);

    int columns() const { return columns_; }
    void setColumns(int columns);
    qreal spacing() const { return spacing_; }
    void setSpacing(qreal spacing);

signals:
    void columnsChanged();
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    QList<QQuickItem*> controls() const;
    void watch(QQuickItem* child);

    int columns_ = 3;
    qreal spacing_ = 8;
};

} // namespace halcyonite::ui
