#pragma once
// The emoji palette's grid: the catalogue's entries narrowed by the pickers'
// one search rule (pickerSearch) over their names, grouped as the catalogue
// groups them.

#include "ui/pickers/EmojiCatalog.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class EmojiPaletteModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { EmojiRole = Qt::UserRole + 1, NameRole, GroupRole };

    explicit EmojiPaletteModel(QObject* parent = nullptr);
    EmojiPaletteModel(std::vector<EmojiEntry> entries, QObject* parent = nullptr);

    QString query() const { return query_; }
    void setQuery(const QString& query);
    int count() const { return int(shown_.size()); }

    Q_INVOKABLE QString emojiAt(int row) const;
    // What the palette's insert field keeps of typed text.
    Q_INVOKABLE QString lastGraphemeCluster(const QString& text) const
    {
        return EmojiCatalog::lastGraphemeCluster(text);
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void queryChanged();
    void countChanged();

private:
    std::vector<EmojiEntry> entries_;
    std::vector<int> shown_;
    QString query_;
};

} // namespace halcyonite::ui
