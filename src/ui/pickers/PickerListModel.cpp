/*
 * Stores the selection and announces a change first to the rows, then to the property's listeners.
 */
#include "ui/pickers/PickerListModel.h"

namespace halcyonite::ui {

void PickerListModel::setSelection(const QString& selection)
{
    if (selection == selection_)
        return;
    selection_ = selection;
    // An empty list has no last row to name in the range.
    if (const int rows = rowCount(); rows > 0)
        emit dataChanged(index(0), index(rows - 1), {selectedRole()});
    emit selectionChanged();
}

} // namespace halcyonite::ui
