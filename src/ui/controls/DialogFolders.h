#pragma once
// Where the file dialogs open. Qt Quick's own file dialog starts at the file
// system's root unless it is told a folder, and a person's files are under
// their home folder, so every dialog opens there first (and then stays where
// the user last went, as the dialog keeps its folder).
//
//     FileDialog { currentFolder: DialogFolders.start }
//     dialog.selectedFile = DialogFolders.fileIn(dialog.currentFolder, "Reef #2.hyx")

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class DialogFolders : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl start READ start CONSTANT)

public:
    using QObject::QObject;

    // The home folder as a file URL.
    static QUrl start();
    // The file `name` in `folder` (a file URL), for a save dialog to offer:
    // the name is a file name, never read as part of a URL, so "#" or "%"
    // in it stay in the name.
    Q_INVOKABLE static QUrl fileIn(const QUrl& folder, const QString& name);
    // Whether `url` is a local folder (a row of the dialog that opens one
    // rather than naming a file).
    Q_INVOKABLE static bool isFolder(const QUrl& url);
};

} // namespace halcyonite::ui
