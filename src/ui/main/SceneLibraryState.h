#pragma once
// The window's side of the scene library: the save row's draft and its
// check, the save in flight, the library's last message, the applied and
// applying scenes' marks, and the delete and rename confirmation cards with
// their actions. SceneSaveModel and SceneLibraryModel build their views'
// rules on these cells; the library file itself is SceneLibraryStore's.
//
// Scene ids cross into QML as strings; none is the empty string.
//
// Owned by MainWindowState (its `scenes`). Main thread only.

// Hidden from moc, which cannot parse the standard library's concepts
// these bring in and needs neither.
#ifndef Q_MOC_RUN
#include "scenes/SceneRecord.h"
#endif

#include "ui/main/WindowCells.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#ifndef Q_MOC_RUN
#include <optional>
#endif

namespace halcyonite {
class SceneLibraryStore;
namespace platform {
class SettingsFile;
}
} // namespace halcyonite

namespace halcyonite::ui {

class SceneLibraryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the main window's state makes its scene library state")

public:
    SceneLibraryState(SceneLibraryStore& library, platform::SettingsFile& defaults, QObject* parent = nullptr);

    HALCYONITE_WINDOW_CELL(QString, sceneNameDraft, setSceneNameDraft, {})
    HALCYONITE_WINDOW_CELL(QString, saveSceneValidationMessage, setSaveSceneValidationMessage, {})
    HALCYONITE_WINDOW_CELL(bool, isSavingScene, setIsSavingScene, false)
    HALCYONITE_WINDOW_CELL(QString, sceneLibraryMessage, setSceneLibraryMessage, {})
    HALCYONITE_WINDOW_CELL(QString, appliedSceneID, setAppliedSceneID, {})
    HALCYONITE_WINDOW_CELL(QString, applyingSceneID, setApplyingSceneID, {})
    HALCYONITE_WINDOW_CELL(QString, renameSceneDraft, setRenameSceneDraft, {})
    HALCYONITE_WINDOW_CELL(bool, sceneDeleteDontAskAgain, setSceneDeleteDontAskAgain, false)
    HALCYONITE_STORED_FLAG(sceneDeleteConfirmationEnabled, setSceneDeleteConfirmationEnabled,
                           "scene_delete_confirmation_enabled", true)

    Q_PROPERTY(bool hasPendingDeleteScene READ hasPendingDeleteScene NOTIFY pendingDeleteSceneChanged)
    Q_PROPERTY(QString deleteSceneQuestion READ deleteSceneQuestion NOTIFY pendingDeleteSceneChanged)
    Q_PROPERTY(bool hasPendingRenameScene READ hasPendingRenameScene NOTIFY pendingRenameSceneChanged)

public:
    SceneLibraryStore& library() const { return library_; }

    const std::optional<SceneRecord>& pendingDeleteScene() const { return pendingDeleteScene_; }
    const std::optional<SceneRecord>& pendingRenameScene() const { return pendingRenameScene_; }
    bool hasPendingDeleteScene() const { return pendingDeleteScene_.has_value(); }
    bool hasPendingRenameScene() const { return pendingRenameScene_.has_value(); }
    QString deleteSceneQuestion() const;

    // Asks first unless told not to; an unknown id does nothing.
    Q_INVOKABLE void requestDeleteScene(const QString& sceneID);
    Q_INVOKABLE void cancelDeleteScene();
    Q_INVOKABLE void confirmDeleteScene();
    void deleteScene(const SceneRecord& record);
    Q_INVOKABLE void requestRenameScene(const QString& sceneID);
    Q_INVOKABLE void cancelRenameScene();
    // Save and Return in the rename field. A name blank after trimming
    // changes nothing and keeps the card open.
    Q_INVOKABLE void confirmRenameScene();

signals:
    void pendingDeleteSceneChanged();
    void pendingRenameSceneChanged();

private:
    void storeFlag(std::string_view key, bool value);
    std::optional<SceneRecord> findScene(const QString& sceneID) const;
    void setPendingDeleteScene(std::optional<SceneRecord> record);
    void setPendingRenameScene(std::optional<SceneRecord> record);

    SceneLibraryStore& library_;
    platform::SettingsFile& defaults_;
    std::optional<SceneRecord> pendingDeleteScene_;
    std::optional<SceneRecord> pendingRenameScene_;
};

} // namespace halcyonite::ui
