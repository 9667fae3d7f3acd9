#pragma once
// The folders page's applied icons as its view reads them: a group per
// icon (its id and name, "2 folders", its thumbnail) over a row per folder
// that carries it (the folder's path and name, whether it is gone from its
// place, the icon it carries now and its size). QML reads them as
// `appliedIconGroup` and `appliedFolderRow`.

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace halcyonite {

struct AppliedFolderRow {
    Q_GADGET
    QML_VALUE_TYPE(appliedFolderRow)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool missing MEMBER missing)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(double scale MEMBER scale)

public:
    QString path;
    QString name;
    bool missing = false;
    // The picture the folder carries now (a file URL); empty while it is
    // missing.
    QString icon;
    double scale = 1;

    friend bool operator==(const AppliedFolderRow&, const AppliedFolderRow&) = default;
};

struct AppliedIconGroup {
    Q_GADGET
    QML_VALUE_TYPE(appliedIconGroup)
    Q_PROPERTY(QString iconId MEMBER iconId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString count MEMBER count)
    Q_PROPERTY(QString thumbnail MEMBER thumbnail)
    Q_PROPERTY(QList<halcyonite::AppliedFolderRow> rows MEMBER rows)

public:
    QString iconId;
    QString name;
    // How many folders, as the group's header says it: "2 folders".
    QString count;
    // The icon's picture; empty while it is not here.
    QString thumbnail;
    QList<AppliedFolderRow> rows;

    friend bool operator==(const AppliedIconGroup&, const AppliedIconGroup&) = default;
};

} // namespace halcyonite
