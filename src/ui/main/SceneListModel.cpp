/*
 * Serves one strip's rows to a view and works out the two card flags on demand, comparing a row's
 * id with the applied and applying ids kept beside the rows. New rows reset the model, while new
 * marks announce just the two flag roles, so the cards need not be rebuilt for them.
 */
#include "ui/main/SceneListModel.h"

namespace halcyonite::ui {

int SceneListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant SceneListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Row& row = rows_[std::size_t(index.row())];
    switch (role) {
    case SceneIdRole: return row.sceneId;
    case NameRole: return row.name;
    case PreviewUrlRole: return row.previewUrl;
    case IsAppliedRole: return !appliedID_.isEmpty() && row.sceneId == appliedID_;
    case IsApplyingRole: return !applyingID_.isEmpty() && row.sceneId == applyingID_;
    default: return {};
    }
}

QHash<int, QByteArray> SceneListModel::roleNames() const
{
    return {{SceneIdRole, "sceneId"},
            {NameRole, "name"},
            {PreviewUrlRole, "previewUrl"},
            {IsAppliedRole, "isApplied"},
            {IsApplyingRole, "isApplying"}};
}

void SceneListModel::setRows(std::vector<Row> rows)
{
    if (rows == rows_)
        return;
    // Compared before the move below, which overwrites the old size.
    const bool countChanges = rows.size() != rows_.size();
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void SceneListModel::setMarks(const QString& appliedID, const QString& applyingID)
{
    if (appliedID == appliedID_ && applyingID == applyingID_)
        return;
    appliedID_ = appliedID;
    applyingID_ = applyingID;
    // An empty list has no index to announce. The ids are stored all the same and mark rows that
    // arrive later.
    if (!rows_.empty())
        emit dataChanged(index(0), index(count() - 1), {IsAppliedRole, IsApplyingRole});
}

} // namespace halcyonite::ui
