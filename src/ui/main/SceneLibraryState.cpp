/*
 * Runs delete and rename in two steps: a request finds the scene and keeps a copy of its record as
 * pending, which the cards' properties report, and a confirm acts on that copy or a cancel drops
 * it. With delete confirmation switched off, a request deletes at once. Results go to the library
 * message, failures with the library's own error text.
 */
#include "ui/main/SceneLibraryState.h"

#include "platform/SettingsFile.h"
#include "scenes/SceneLibraryStore.h"

#include <QUuid>

namespace halcyonite::ui {

SceneLibraryState::SceneLibraryState(SceneLibraryStore& library, platform::SettingsFile& defaults, QObject* parent)
    : QObject(parent), library_(library), defaults_(defaults)
{
    HALCYONITE_READ_FLAG(defaults_, sceneDeleteConfirmationEnabled);
}

void SceneLibraryState::storeFlag(std::string_view key, bool value)
{
    defaults_.setBool(key, value);
}

QString SceneLibraryState::deleteSceneQuestion() const
{
    if (!pendingDeleteScene_)
        return {};
    return QStringLiteral("Are you sure you want to delete \"") + QString::fromStdString(pendingDeleteScene_->name)
        + QStringLiteral("\"?");
}

std::optional<SceneRecord> SceneLibraryState::findScene(const QString& sceneID) const
{
    const QUuid id(sceneID);
    for (const SceneRecord& record : library_.scenes())
        if (record.id == id)
            return record;
    return std::nullopt;
}

void SceneLibraryState::setPendingDeleteScene(std::optional<SceneRecord> record)
{
    pendingDeleteScene_ = std::move(record);
    emit pendingDeleteSceneChanged();
}

void SceneLibraryState::setPendingRenameScene(std::optional<SceneRecord> record)
{
    pendingRenameScene_ = std::move(record);
    emit pendingRenameSceneChanged();
}

void SceneLibraryState::requestDeleteScene(const QString& sceneID)
{
    auto record = findScene(sceneID);
    if (!record)
        return;
    if (sceneDeleteConfirmationEnabled_) {
        // Cleared before the card opens, so a tick left from a cancelled delete cannot switch off
        // the question for this one.
        setSceneDeleteDontAskAgain(false);
        setPendingDeleteScene(std::move(record));
    } else {
        deleteScene(*record);
    }
}

void SceneLibraryState::cancelDeleteScene()
{
    setPendingDeleteScene(std::nullopt);
}

void SceneLibraryState::confirmDeleteScene()
{
    if (!pendingDeleteScene_)
        return;
    // Stored before the delete runs, so the choice holds even if the delete then fails.
    if (sceneDeleteDontAskAgain_)
        setSceneDeleteConfirmationEnabled(false);
    // A copy, because deleteScene takes a reference and a slot running during the delete could
    // clear or replace the pending record.
    const SceneRecord record = *pendingDeleteScene_;
    deleteScene(record);
    // The card closes after a failure as well; the reason is then in the library message.
    setPendingDeleteScene(std::nullopt);
}

void SceneLibraryState::deleteScene(const SceneRecord& record)
{
    const platform::Status status = library_.deleteScene(record);
    if (!status) {
        setSceneLibraryMessage(QStringLiteral("Failed to delete scene: ") + QString::fromStdString(status.error()));
        return;
    }
    // A deleted scene must not stay marked as applied. Comparing UUIDs instead of text makes the
    // way the stored id is written irrelevant.
    if (QUuid(appliedSceneID_) == record.id)
        setAppliedSceneID({});
    setSceneLibraryMessage({});
}

void SceneLibraryState::requestRenameScene(const QString& sceneID)
{
    auto record = findScene(sceneID);
    if (!record)
        return;
    // Filled before the pending record is published, so the card opens with the scene's current
    // name in its field.
    setRenameSceneDraft(QString::fromStdString(record->name));
    setPendingRenameScene(std::move(record));
}

void SceneLibraryState::cancelRenameScene()
{
    setPendingRenameScene(std::nullopt);
}

void SceneLibraryState::confirmRenameScene()
{
    if (!pendingRenameScene_)
        return;
    // The library ignores a blank name without an error; reporting
    // "Scene renamed." for it would tell the user something that did not
    // happen, so a blank draft does nothing and the card stays.
    const QString name = renameSceneDraft_.trimmed();
    if (name.isEmpty())
        return;
    const platform::Status status = library_.renameScene(pendingRenameScene_->id, name.toStdString());
    if (!status) {
        setSceneLibraryMessage(QStringLiteral("Rename failed: ") + QString::fromStdString(status.error()));
        // Leaves the pending record and the draft alone, so the card stays open with the typed
        // name for another try.
        return;
    }
    setSceneLibraryMessage(QStringLiteral("Scene renamed."));
    setPendingRenameScene(std::nullopt);
}

} // namespace halcyonite::ui
