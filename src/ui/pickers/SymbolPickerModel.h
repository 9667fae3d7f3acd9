#pragma once
// The symbol picker's grid: the names of the symbol table whose artwork
// draws here, in the table's order (the seven basic shapes when none does),
// built once per process, narrowed by the pickers' one search rule
// (pickerSearch).

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace halcyonite::ui {

// `names` kept where `draws` says the artwork draws; the seven built-in
// names when none is kept.
QStringList symbolCatalogue(const QStringList& names, const std::function<bool(const QString&)>& draws);
// The same over the platform's symbol table; built once, thread-safely.
const QStringList& installedSymbolCatalogue();

class SymbolPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1 };

    explicit SymbolPickerModel(QObject* parent = nullptr);
    SymbolPickerModel(QStringList catalogue, QObject* parent = nullptr);

    QString query() const { return query_; }
    void setQuery(const QString& query);
    int count() const { return int(shown_.size()); }
    Q_INVOKABLE QString nameAt(int row) const { return shown_.value(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return {{NameRole, "name"}}; }

signals:
    void queryChanged();
    void countChanged();

private:
    QStringList catalogue_;
    QStringList shown_;
    QString query_;
};

} // namespace halcyonite::ui
