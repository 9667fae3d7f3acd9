#include "ui/main/DisplayListModel.h"

#include "settings/SettingsStore.h"

namespace halcyonite::ui {

DisplayListModel::DisplayListModel(SettingsStore& settings, QObject* parent)
    : QAbstractListModel(parent), settings_(settings)
{
    connect(&settings, &SettingsStore::activeDisplayIDsChanged, this, &DisplayListModel::reload);
    connect(&settings, &SettingsStore::displayTogglesChanged, this, [this] {
        if (!ids_.empty())
            emit dataChanged(index(0), index(count() - 1), {EnabledRole});
    });
    reload();
}

void DisplayListModel::reload()
{
    // A set: already ascending and without repeats.
    std::vector<std::uint32_t> ids(settings_.activeDisplayIDs().begin(), settings_.activeDisplayIDs().end());
    if (ids == ids_)
        return;
    const bool countChanges = ids.size() != ids_.size();
    beginResetModel();
    ids_ = std::move(ids);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

QString DisplayListModel::title(std::uint32_t displayID)
{
    // QString::number is locale-free: no grouping, whatever the user's locale.
    return QStringLiteral("Display ") + QString::number(displayID);
}

int DisplayListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant DisplayListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const std::uint32_t id = ids_[std::size_t(index.row())];
    switch (role) {
    case TitleRole: return title(id);
    case EnabledRole: return settings_.isDisplayEnabled(id);
    default: return {};
    }
}

QHash<int, QByteArray> DisplayListModel::roleNames() const
{
    return {{TitleRole, "title"}, {EnabledRole, "displayEnabled"}};
}

void DisplayListModel::setEnabled(int row, bool enabled)
{
    if (row < 0 || row >= count())
        return;
    settings_.setDisplayEnabled(enabled, ids_[std::size_t(row)]);
}

} // namespace halcyonite::ui
