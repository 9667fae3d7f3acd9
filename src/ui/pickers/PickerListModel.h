#pragma once
// What every picker list has in common: a selection (the stored value, as
// text) that highlights its row. The picker never writes it on its own; the
// panel sets it from the store and a pick writes through the panel. A change
// of selection only re-reads the rows' selected role, so the list (and its
// current row) stays as it is.
//
// A subclass says which role carries "selected".

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class PickerListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged)

public:
    QString selection() const { return selection_; }
    void setSelection(const QString& selection);

signals:
    void selectionChanged();

protected:
    explicit PickerListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    virtual int selectedRole() const = 0;

private:
    QString selection_;
};

} // namespace halcyonite::ui
