#pragma once
// What a searchable picker list has in common: a search text that narrows a
// fixed list of candidates, and a selection (PickerListModel) that
// highlights its row. The query narrows by the pickers' one search rule
// (pickerSearch). Narrowing resets the rows only when the shown set really
// changes, so typing a letter that keeps the same rows leaves the list (and
// its current row) alone.
//
// A subclass says how many candidates it has, which texts of one the search
// reads, and which role carries "selected"; it calls refilter() once its
// candidates are in place.

#include "ui/pickers/PickerListModel.h"

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class SearchablePickerModel : public halcyonite::ui::PickerListModel {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    QString query() const { return query_; }
    void setQuery(const QString& query);
    int count() const { return int(shown_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;

signals:
    void queryChanged();
    void countChanged();

protected:
    explicit SearchablePickerModel(QObject* parent = nullptr) : PickerListModel(parent) {}

    virtual int candidateCount() const = 0;
    virtual QStringList searchTexts(int candidate) const = 0;

    void refilter();
    // The candidate listed at `row`, or -1 when the row is out of range.
    int candidateAt(int row) const;

private:
    std::vector<int> shown_;
    QString query_;
};

} // namespace halcyonite::ui
