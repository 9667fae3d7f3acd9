/*
 * Turns the query into shown_, a vector that maps each visible row to its candidate number. If
 * candidates 1 and 4 are kept, row 1 stands for candidate 4.
 */
#include "ui/pickers/SearchablePickerModel.h"

#include "ui/pickers/PickerSearch.h"

namespace halcyonite::ui {

void SearchablePickerModel::setQuery(const QString& query)
{
    if (query == query_)
        return;
    query_ = query;
    refilter();
    emit queryChanged();
}

void SearchablePickerModel::refilter()
{
    std::vector<int> shown =
        pickerSearch(query_, candidateCount(), [this](int candidate) { return searchTexts(candidate); });
    if (shown == shown_)
        return;
    // Views may read rows during the reset signals, so shown_ changes strictly between the two
    // calls.
    beginResetModel();
    shown_ = std::move(shown);
    endResetModel();
    emit countChanged();
}

int SearchablePickerModel::candidateAt(int row) const
{
    return row >= 0 && row < count() ? shown_[std::size_t(row)] : -1;
}

int SearchablePickerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

} // namespace halcyonite::ui
