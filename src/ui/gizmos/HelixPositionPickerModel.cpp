/*
 * Presents the helix instances of the store as list rows and turns marker drags back into writes.
 * The model keeps no copy of the instances, only the row count it last announced; data() reads the
 * store live. Writes go out through the panel binding or the store, and the store's helixChanged
 * signal brings them back through reload(), which tells the views.
 */
#include "ui/gizmos/HelixPositionPickerModel.h"

#include "settings/SettingsStore.h"
#include "ui/gizmos/HelixListBinding.h"
#include "ui/controls/ModelProperty.h"
#include "ui/gizmos/PickerGeometry.h"

namespace halcyonite::ui {

HelixPositionPickerModel::HelixPositionPickerModel(QObject* parent) : QAbstractListModel(parent) {}

SettingsStore* HelixPositionPickerModel::store() const
{
    return store_;
}

void HelixPositionPickerModel::setStore(SettingsStore* store)
{
    if (!rebindStore(store_, store, this))
        return;
    if (store_)
        connect(store_, &SettingsStore::helixChanged, this, &HelixPositionPickerModel::reload);
    emit storeChanged();
    reload();
}

// Shares storeChanged with setStore(), as the binding decides whose selection is shown; reload()
// then makes the views read the selected role again.
void HelixPositionPickerModel::setBinding(QObject* binding)
{
    if (binding == bindingObject_)
        return;
    bindingObject_ = binding;
    emit storeChanged();
    reload();
}

void HelixPositionPickerModel::setWidth(double width)
{
    setGeometry(width_, width);
}

void HelixPositionPickerModel::setHeight(double height)
{
    setGeometry(height_, height);
}

void HelixPositionPickerModel::setMinPosition(double value)
{
    setGeometry(minPosition_, value);
}

void HelixPositionPickerModel::setMaxPosition(double value)
{
    setGeometry(maxPosition_, value);
}

// Marker points depend on all four geometry values, so a change to one of them has to announce
// every row again.
void HelixPositionPickerModel::setGeometry(double& field, double value)
{
    field = value;
    emit geometryChanged();
    reload();
}

// The panel's index wins when the bound object implements the interface; otherwise the record's
// own index is used, or 0 without a store.
int HelixPositionPickerModel::selectedIndex() const
{
    if (auto* panel = qobject_cast<HelixListBinding*>(bindingObject_.data()))
        return panel->selectedHelixIndex();
    return store_ ? int(store_->helix().selectedInstanceIndex) : 0;
}

int HelixPositionPickerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

QVariant HelixPositionPickerModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the live list, not rows_: the store may already hold fewer
    // instances than were last announced.
    if (!store_ || !index.isValid() || index.row() >= int(store_->helix().instances.size()))
        return {};
    const HelixInstance& instance = store_->helix().instances[std::size_t(index.row())];
    const QPointF point = helixMarkerPoint(instance.positionX, instance.positionY, float(minPosition_),
                                           float(maxPosition_), width_, height_);
    switch (role) {
    case markerXRole: return point.x();
    case markerYRole: return point.y();
    case selectedRole: return index.row() == selectedIndex();
    default: return {};
    }
}

QHash<int, QByteArray> HelixPositionPickerModel::roleNames() const
{
    return {{markerXRole, "markerX"}, {markerYRole, "markerY"}, {selectedRole, "selected"}};
}

// A reset is kept for a changed row count. With the same count, dataChanged over all rows names no
// roles, so views reread each of them, including the selection.
void HelixPositionPickerModel::reload()
{
    const int count = store_ ? int(store_->helix().instances.size()) : 0;
    if (count != rows_) {
        beginResetModel();
        // Changed between the begin and end calls, so that rowCount() agrees with what the views
        // are told.
        rows_ = count;
        endResetModel();
    } else if (rows_ > 0) {
        emit dataChanged(this->index(0), this->index(rows_ - 1));
    }
    emit selectedIndexChanged();
}

// Without a panel this dereferences store_, so both callers check the store first.
void HelixPositionPickerModel::select(int index)
{
    if (auto* panel = qobject_cast<HelixListBinding*>(bindingObject_.data())) {
        panel->selectHelix(index);
        return;
    }
    HelixParameters helix = store_->helix();
    helix.selectedInstanceIndex = index;
    store_->setHelix(helix);
}

void HelixPositionPickerModel::drag(int index, double x, double y)
{
    if (!store_)
        return;
    // Selecting comes before the range check, so an index outside the list is still passed on, but
    // no position is written for it.
    select(index);
    if (index < 0 || index >= int(store_->helix().instances.size()))
        return;
    const QPointF position = helixPositionAt(x, y, float(minPosition_), float(maxPosition_), width_, height_);
    std::vector<HelixInstance> instances = store_->helix().instances;
    instances[std::size_t(index)].positionX = float(position.x());
    writeInstances(instances);
    // The first write may have passed through the panel's rules, so the list is read again and the
    // index checked again before y is set; the x just stored is then kept.
    instances = store_->helix().instances;
    if (index >= int(instances.size()))
        return;
    instances[std::size_t(index)].positionY = float(position.y());
    writeInstances(instances);
}

// Replaces the whole list. The direct path copies the current record first, so its other fields
// survive the write.
void HelixPositionPickerModel::writeInstances(const std::vector<HelixInstance>& instances)
{
    if (auto* panel = qobject_cast<HelixListBinding*>(bindingObject_.data())) {
        panel->writeHelixInstances(instances);
        return;
    }
    HelixParameters helix = store_->helix();
    helix.instances = instances;
    store_->setHelix(helix);
}

void HelixPositionPickerModel::endDrag(int index)
{
    if (store_)
        select(index);
}

} // namespace halcyonite::ui
