#pragma once
// The neon theme's font list: every installed face this system can open,
// as PostScript name (the stored value) and display name (family and
// style), sorted case-insensitively by display name and then by PostScript
// name, so equal display names keep one order on every run. Built once per
// process. The search is trimmed and keeps faces whose display name or
// PostScript name contains it in any letter case. A selection that is no
// installed face is shown as its own text, with no row highlighted.

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace halcyonite::ui {

struct FontOption {
    QString id; // PostScript name
    QString displayName;
    QString family;
    QString styleName;
};

// Sorted as the list shows them (stable).
void sortFontOptions(std::vector<FontOption>& options);
// The installed faces that open, sorted; built once, safely from any thread.
const std::vector<FontOption>& installedFontOptions();

class NeonFontPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedDisplayName READ selectedDisplayName NOTIFY selectionChanged)
    // The face the trigger draws in: empty family for the default face.
    Q_PROPERTY(QString selectedFamily READ selectedFamily NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedStyle READ selectedStyle NOTIFY selectionChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, DisplayNameRole, FamilyRole, StyleRole, SelectedRole };

    explicit NeonFontPickerModel(QObject* parent = nullptr);
    NeonFontPickerModel(std::vector<FontOption> options, QObject* parent = nullptr);

    QString query() const { return query_; }
    void setQuery(const QString& query);
    QString selection() const { return selection_; }
    void setSelection(const QString& selection);
    QString selectedDisplayName() const;
    QString selectedFamily() const;
    QString selectedStyle() const;
    int count() const { return int(shown_.size()); }

    Q_INVOKABLE QString idAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void queryChanged();
    void selectionChanged();
    void countChanged();

private:
    void refilter();
    const FontOption* selectedOption() const;

    std::vector<FontOption> options_;
    std::vector<int> shown_;
    QString query_;
    QString selection_;
};

} // namespace halcyonite::ui
