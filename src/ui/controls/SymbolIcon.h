#pragma once
// A system symbol drawn by name in one colour, as large as fits the item and
// centred in it. QML: `SymbolIcon { name: "info.circle"; color: ...; size: 11 }`.
// An unknown name draws nothing, the way a missing symbol shows nothing.

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class SymbolIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The point size of the symbol, as a font size: the implicit box.
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    // Whether the name has artwork here.
    Q_PROPERTY(bool known READ known NOTIFY nameChanged)

public:
    explicit SymbolIcon(QQuickItem* parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal size() const { return size_; }
    void setSize(qreal size);
    bool known() const;

    void paint(QPainter* painter) override;

signals:
    void nameChanged();
    void colorChanged();
    void sizeChanged();

private:
    QString name_;
    QColor color_ = Qt::black;
    qreal size_ = 12;
};

} // namespace halcyonite::ui
