/*
 * Mirrors the settings store's active displays as list rows and pairs each id with a title from
 * the injected source. Ids and titles are copies that reload() refreshes, while the enabled state
 * is read from the store on each data() call, so a toggle needs only a dataChanged. Edits go
 * straight to the store, and its change signal, not setEnabled(), is what updates the views.
 */
#include "ui/main/DisplayListModel.h"

#include "settings/SettingsStore.h"

namespace halcyonite::ui {

DisplayListModel::DisplayListModel(SettingsStore& settings, QObject* parent)
    : QAbstractListModel(parent), settings_(settings)
{
    connect(&settings, &SettingsStore::activeDisplayIDsChanged, this, &DisplayListModel::reload);
    connect(&settings, &SettingsStore::displayTogglesChanged, this, [this] {
        // With no rows, count() - 1 is -1 and would not give a valid index.
        if (!ids_.empty())
            emit dataChanged(index(0), index(count() - 1), {EnabledRole});
    });
    reload();
}

void DisplayListModel::setTitleSource(TitleSource source)
{
    titleSource_ = std::move(source);
    // An empty source clears the titles, and data() then falls back to "Display <id>".
    titles_ = titleSource_ ? titleSource_(ids_) : std::map<std::uint32_t, QString>{};
    if (!ids_.empty())
        emit dataChanged(index(0), index(count() - 1), {TitleRole});
}

void DisplayListModel::reload()
{
    // A set: already ascending and without repeats.
    std::vector<std::uint32_t> ids(settings_.activeDisplayIDs().begin(), settings_.activeDisplayIDs().end());
    // Asked again on every report: another monitor on the same connector
    // keeps its output's id and changes its name.
    std::map<std::uint32_t, QString> titles = titleSource_ ? titleSource_(ids) : std::map<std::uint32_t, QString>{};
    // Unchanged ids avoid a model reset, which would make views rebuild their rows; at most the
    // titles are announced.
    if (ids == ids_) {
        if (titles != titles_) {
            titles_ = std::move(titles);
            if (!ids_.empty())
                emit dataChanged(index(0), index(count() - 1), {TitleRole});
        }
        return;
    }
    // Taken before ids_ is replaced. Going from {1, 2} to {1, 3} resets the rows but does not emit
    // countChanged.
    const bool countChanges = ids.size() != ids_.size();
    beginResetModel();
    // Ids and titles change inside the same reset, so no view reads new ids with old titles.
    ids_ = std::move(ids);
    titles_ = std::move(titles);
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
    case TitleRole: {
        const auto found = titles_.find(id);
        // An empty title from the source is treated like a missing one.
        return found != titles_.end() && !found->second.isEmpty() ? found->second : title(id);
    }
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
