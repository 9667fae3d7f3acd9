/*
 * Presents the catalogue as a flat list model filtered by a query. `entries_` holds the full list
 * and `shown_` the indexes into it that the search kept, so a row is looked up through `shown_`
 * first; both setEntries() and setQuery() run search() again to keep the two in step.
 */
#include "ui/pickers/EmojiPaletteModel.h"

#include "ui/pickers/PickerSearch.h"

namespace halcyonite::ui {

EmojiPaletteModel::EmojiPaletteModel(QObject* parent) : QAbstractListModel(parent)
{
    // When the list is already prepared, setEntries() runs inside this constructor; otherwise the
    // model stays empty until the callback comes.
    EmojiCatalog::whenDrawableInstalled(this, [this](const std::vector<EmojiEntry>& entries) { setEntries(entries); });
}

EmojiPaletteModel::EmojiPaletteModel(std::vector<EmojiEntry> entries, QObject* parent)
    : QAbstractListModel(parent), entries_(std::move(entries))
{
    for (int i = 0; i < int(entries_.size()); ++i)
        shown_.push_back(i);
}

void EmojiPaletteModel::setEntries(std::vector<EmojiEntry> entries)
{
    // Taken before the reset so that countChanged is sent only for a real change, and after the
    // new rows are in place.
    const int before = count();
    beginResetModel();
    entries_ = std::move(entries);
    shown_ = search();
    endResetModel();
    if (count() != before)
        emit countChanged();
}

std::vector<int> EmojiPaletteModel::search() const
{
    return pickerSearch(query_, int(entries_.size()), [this](int candidate) {
        return QStringList{entries_[std::size_t(candidate)].name};
    });
}

void EmojiPaletteModel::setQuery(const QString& query)
{
    if (query == query_)
        return;
    // Must be set before search(), which reads it.
    query_ = query;
    std::vector<int> shown = search();
    if (showKeptRows(shown_, std::move(shown), [this](const auto& change) {
            beginResetModel();
            change();
            endResetModel();
        }))
        emit countChanged();
    emit queryChanged();
}

QString EmojiPaletteModel::emojiAt(int row) const
{
    // With `shown_` holding 4 and 9, row 1 gives entry 9; row 2 or -1 gives an empty string.
    return row >= 0 && row < count() ? entries_[std::size_t(shown_[std::size_t(row)])].emoji : QString();
}

int EmojiPaletteModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant EmojiPaletteModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const EmojiEntry& entry = entries_[std::size_t(shown_[std::size_t(index.row())])];
    switch (role) {
    case Qt::DisplayRole:
    case EmojiRole: return entry.emoji;
    case NameRole: return entry.name;
    case GroupRole: return entry.group;
    default: return {};
    }
}

QHash<int, QByteArray> EmojiPaletteModel::roleNames() const
{
    return {{EmojiRole, "emoji"}, {NameRole, "name"}, {GroupRole, "group"}};
}

} // namespace halcyonite::ui
