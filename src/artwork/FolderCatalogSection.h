#pragma once
// The folders page's catalogue as its view reads it: a chip per category
// (its title, symbol and whether it is hidden) and a section per shown
// category with its icons (each icon's id and display name). QML reads them
// as `folderCategoryEntry`, `folderCatalogSection` and `folderCatalogIcon`.

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace halcyonite {

struct FolderCategoryEntry {
    Q_GADGET
    QML_VALUE_TYPE(folderCategoryEntry)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(bool hidden MEMBER hidden)

public:
    QString title;
    QString symbol;
    bool hidden = false;

    friend bool operator==(const FolderCategoryEntry&, const FolderCategoryEntry&) = default;
};

struct FolderCatalogIcon {
    Q_GADGET
    QML_VALUE_TYPE(folderCatalogIcon)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)

public:
    QString id;
    QString name;

    friend bool operator==(const FolderCatalogIcon&, const FolderCatalogIcon&) = default;
};

struct FolderCatalogSection {
    Q_GADGET
    QML_VALUE_TYPE(folderCatalogSection)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QList<halcyonite::FolderCatalogIcon> icons MEMBER icons)

public:
    QString title;
    QString symbol;
    QList<FolderCatalogIcon> icons;

    friend bool operator==(const FolderCatalogSection&, const FolderCatalogSection&) = default;
};

} // namespace halcyonite
