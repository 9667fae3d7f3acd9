#pragma once
// The Saved Scenes page's rules: the two strips (the current theme's scenes
// in the library's per-theme order, then every other scene in library
// order), the count, the texts around them, and the four card actions plus
// import. One per window (see WindowModels). Every outcome goes to the
// window's one status line (`sceneLibraryMessage`), which saving shares.
//
// Apply runs over two turns of the event loop: "Applying <name>..." and the
// applying mark are published first, the settings change on the next turn,
// and only one apply runs at a time. Rename and delete are the window's own
// (SceneLibraryState), behind the confirmation cards.

#include "ui/main/SceneListModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace halcyonite {
class SceneLibraryStore;
}

namespace halcyonite::ui {

class MainWindowState;

class SceneLibraryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window: WindowModels.sceneLibrary(windowState)")
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    // The library's own note, e.g. where an unreadable file was set aside.
    Q_PROPERTY(QString libraryStatus READ libraryStatus NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(bool hasCurrentScenes READ hasCurrentScenes NOTIFY changed)
    Q_PROPERTY(bool hasOtherScenes READ hasOtherScenes NOTIFY changed)
    Q_PROPERTY(bool showsDivider READ showsDivider NOTIFY changed)
    Q_PROPERTY(bool isAnyApplying READ isAnyApplying NOTIFY changed)
    Q_PROPERTY(halcyonite::ui::SceneListModel* currentScenes READ currentScenes CONSTANT)
    Q_PROPERTY(halcyonite::ui::SceneListModel* otherScenes READ otherScenes CONSTANT)

public:
    explicit SceneLibraryModel(MainWindowState& state);

    QString statusMessage() const;
    QString libraryStatus() const;
    QString countText() const;
    QString currentTitle() const;
    QString emptyText() const;
    bool hasCurrentScenes() const;
    bool hasOtherScenes() const;
    bool showsDivider() const { return hasCurrentScenes() && hasOtherScenes(); }
    bool isAnyApplying() const;
    SceneListModel* currentScenes() const { return current_; }
    SceneListModel* otherScenes() const { return others_; }

    Q_INVOKABLE void apply(const QString& sceneID);
    Q_INVOKABLE void rename(const QString& sceneID);
    Q_INVOKABLE void remove(const QString& sceneID);
    // The name the export dialog proposes: "<scene name>.hyx", any "/" in
    // the name made "-".
    Q_INVOKABLE QString exportFileName(const QString& sceneID) const;
    // The export dialog's choice; its name is normalised to one ".hyx".
    Q_INVOKABLE void exportScene(const QString& sceneID, const QUrl& destination);
    // The import dialog's choice; files of other kinds are left out.
    Q_INVOKABLE void importScenes(const QList<QUrl>& files);

signals:
    void changed();

private:
    void refresh();
    void refreshMarks();
    void finishApplying(const QString& sceneID);
    SceneLibraryStore& library() const;

    QPointer<MainWindowState> state_;
    SceneListModel* current_;
    SceneListModel* others_;
};

} // namespace halcyonite::ui
