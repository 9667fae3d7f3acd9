#pragma once
// The emoji palette's grid: the catalogue's entries narrowed by the pickers'
// one search rule (pickerSearch) over their names, grouped as the catalogue
// groups them. Made by QML, it holds the installed catalogue as the palette's
// font draws it (EmojiCatalog::whenDrawableInstalled): empty for the moment
// that check takes, the first time in a run.

#include "ui/pickers/EmojiCatalog.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class EmojiPaletteModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The face, size and cell the grid draws in, as the catalogue was
    // checked against them.
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(int pixelSize READ pixelSize CONSTANT)
    Q_PROPERTY(int cellSize READ cellSize CONSTANT)

public:
    enum Role { EmojiRole = Qt::UserRole + 1, NameRole, GroupRole };

    explicit EmojiPaletteModel(QObject* parent = nullptr);
    EmojiPaletteModel(std::vector<EmojiEntry> entries, QObject* parent = nullptr);

    QString query() const { return query_; }
    void setQuery(const QString& query);
    int count() const { return int(shown_.size()); }
    static QString fontFamily() { return EmojiCatalog::paletteFamily(); }
    static int pixelSize() { return EmojiCatalog::palettePixelSize; }
    static int cellSize() { return EmojiCatalog::paletteCellSize; }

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
    void setEntries(std::vector<EmojiEntry> entries);
    std::vector<int> search() const;

    std::vector<EmojiEntry> entries_;
    std::vector<int> shown_;
    QString query_;
};

} // namespace halcyonite::ui
