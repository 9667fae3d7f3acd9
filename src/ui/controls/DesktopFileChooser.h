#pragma once
// The desktop's own file chooser for FileChooserDialog: where the XDG
// desktop portal runs, the dialog asks it here instead of showing Qt Quick's
// own (which then serves only as the fallback).
//
//     DesktopFileChooser { id: desktop; onChosen: files => ...; onCancelled: ... }
//     if (desktop.available) desktop.choose(title, fileMode, acceptLabel, nameFilters,
//                                           currentFolder, selectedFile, Window.window)
//
// `fileMode` is FileDialog's: 0 open one file, 1 open files, 2 save. The
// save starts with `selectedFile`'s name, in its folder when it has one,
// else in `folder`. Chosen files are file:// URLs that keep their names'
// bytes. One choice at a time: a second call while one is up is ignored.

#include "platform/FileChooser.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace halcyonite::ui {

class DesktopFileChooser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit DesktopFileChooser(QObject* parent = nullptr);

    // The chooser every DesktopFileChooser made afterwards uses (tests give
    // one over a private bus); none: the portal on the session bus.
    static void setChooser(std::shared_ptr<platform::FileChooser> chooser);

    bool available() const;
    bool busy() const { return busy_; }

    Q_INVOKABLE void choose(const QString& title, int fileMode, const QString& acceptLabel,
                            const QStringList& nameFilters, const QUrl& folder, const QUrl& selectedFile,
                            QWindow* window);

    // The request a call to `choose` makes.
    static platform::FileChooserRequest requestFor(const QString& title, int fileMode, const QString& acceptLabel,
                                                   const QStringList& nameFilters, const QUrl& folder,
                                                   const QUrl& selectedFile, QWindow* window);

signals:
    void chosen(const QList<QUrl>& files);
    void cancelled();
    void busyChanged();

private:
    std::shared_ptr<platform::FileChooser> chooser_;
    bool busy_ = false;
};

} // namespace halcyonite::ui
