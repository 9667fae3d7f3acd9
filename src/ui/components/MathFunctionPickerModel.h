#pragma once
// The math function picker's list: the five built-in presets (never
// "custom"), narrowed by the search text. The query is trimmed; a preset
// stays when its display name, or else its LaTeX source, contains it in any
// letter case; the plain formula is not searched. The selection is the
// preset's raw value; the trigger shows its display name ("Custom" for
// custom, with no row highlighted).

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "settings/ThemeOptions.h"

namespace halcyonite::ui {

class MathFunctionPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectionChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { ValueRole = Qt::UserRole + 1, NameRole, FormulaRole, LatexRole, SelectedRole };

    explicit MathFunctionPickerModel(QObject* parent = nullptr);

    QString query() const { return query_; }
    void setQuery(const QString& query);
    QString selection() const { return selection_; }
    void setSelection(const QString& selection);
    QString selectedName() const;
    int count() const { return int(shown_.size()); }

    // The raw value of listed row `row`; empty when out of range.
    Q_INVOKABLE QString valueAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void queryChanged();
    void selectionChanged();
    void countChanged();

private:
    void refilter();

    QString query_;
    QString selection_;
    std::vector<MathFunctionPreset> shown_;
};

} // namespace halcyonite::ui
