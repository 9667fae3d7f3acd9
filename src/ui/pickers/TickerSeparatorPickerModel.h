#pragma once
// The ticker band's separator choices: six symbols and "None" (the empty
// text). The trigger shows the stored separator as it is, also one outside
// the list such as "*": the picker never writes on its own; only a pick
// writes.

#include "ui/pickers/PickerListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class TickerSeparatorPickerModel : public halcyonite::ui::PickerListModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString shownLabel READ shownLabel NOTIFY selectionChanged)
    Q_PROPERTY(bool selectionIsNone READ selectionIsNone NOTIFY selectionChanged)
    Q_PROPERTY(int count READ count CONSTANT)

public:
    enum Role { ValueRole = Qt::UserRole + 1, LabelRole, SelectedRole, IsNoneRole };

    explicit TickerSeparatorPickerModel(QObject* parent = nullptr) : PickerListModel(parent) {}

    QString shownLabel() const;
    bool selectionIsNone() const { return selection().isEmpty(); }
    int count() const;

    Q_INVOKABLE QString valueAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    int selectedRole() const override { return SelectedRole; }
};

} // namespace halcyonite::ui
