#pragma once
// The helix pad's markers, one row per helix instance of the store, and what
// a drag on marker i does: select i, then write the instance's x, then its
// y (each a write of the whole helix record through the store, as any
// writer's), and select i again when the drag ends.
//
// Roles: markerX, markerY (the centre on a pad of the model's size) and
// selected.
//
// With a `binding` (the panel's HelixListBinding) the selection is the
// panel's and the writes go through its rules.

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace halcyonite {
class SettingsStore;
struct HelixInstance;
} // namespace halcyonite

namespace halcyonite::ui {

class HelixPositionPickerModel : public QAbstractListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("settings/SettingsStore.h")
    QML_ELEMENT
    Q_PROPERTY(halcyonite::SettingsStore* store READ store WRITE setStore NOTIFY storeChanged)
    // Any QObject that is a HelixListBinding (the helix panel's, a room above), so QObject.
    Q_PROPERTY(QObject* binding READ binding WRITE setBinding NOTIFY storeChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY geometryChanged)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY geometryChanged)
    Q_PROPERTY(double minPosition READ minPosition WRITE setMinPosition NOTIFY geometryChanged)
    Q_PROPERTY(double maxPosition READ maxPosition WRITE setMaxPosition NOTIFY geometryChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)

public:
    enum Role { markerXRole = Qt::UserRole + 1, markerYRole, selectedRole };

    explicit HelixPositionPickerModel(QObject* parent = nullptr);

    SettingsStore* store() const;
    void setStore(SettingsStore* store);
    QObject* binding() const { return bindingObject_; }
    void setBinding(QObject* binding);
    double width() const { return width_; }
    void setWidth(double width);
    double height() const { return height_; }
    void setHeight(double height);
    double minPosition() const { return minPosition_; }
    void setMinPosition(double value);
    double maxPosition() const { return maxPosition_; }
    void setMaxPosition(double value);
    int selectedIndex() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A pointer on marker `index` at pad point (x, y): every change of a drag.
    Q_INVOKABLE void drag(int index, double x, double y);
    Q_INVOKABLE void endDrag(int index);

signals:
    void storeChanged();
    void geometryChanged();
    void selectedIndexChanged();

private:
    void reload();
    void setGeometry(double& field, double value);
    void select(int index);
    void writeInstances(const std::vector<HelixInstance>& instances);

    QPointer<SettingsStore> store_;
    QPointer<QObject> bindingObject_;
    double width_ = 0;
    double height_ = 0;
    double minPosition_ = -1.2;
    double maxPosition_ = 1.2;
    int rows_ = 0;
};

} // namespace halcyonite::ui
