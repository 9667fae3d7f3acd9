/*
 * Turns the library's records into rows for two list models and carries out the card actions
 * against the library, the settings and the window's state. Changes arrive as signals: a new
 * theme, library content or message rebuilds the rows, while a new applied or applying id only
 * updates the marks, and both paths end in `changed`, on which bindings read their values again.
 * The actions that need a record look it up by id at that moment, so a scene that has gone is
 * passed over without an error.
 */
#include "ui/main/SceneLibraryModel.h"

#include "scenes/SceneLibraryStore.h"
#include "scenes/SceneOrdering.h"
#include "settings/SettingsStore.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/SceneFileNames.h"
#include "ui/main/SceneListModel.h"

#include <optional>

namespace halcyonite::ui {

namespace {

QString themeName(Theme theme)
{
    const std::string_view name = displayName(theme);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// The form of id given to the rows. The list models compare the applied and applying ids with it
// as text, so an id written another way, such as with braces, would mark no card.
QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

std::vector<SceneListModel::Row> rowsOf(const SceneLibraryStore& library, const std::vector<SceneRecord>& records)
{
    std::vector<SceneListModel::Row> rows;
    rows.reserve(records.size());
    for (const SceneRecord& record : records) {
        // A scene without a preview gets an empty QUrl instead of a file URL made from an empty
        // path.
        const auto preview = library.previewPath(record);
        rows.push_back({idText(record.id), QString::fromStdString(record.name),
                        preview ? QUrl::fromLocalFile(QString::fromStdString(preview->string())) : QUrl()});
    }
    return rows;
}

// Returns a copy, so the caller's record stays usable whatever happens to the library's list
// afterwards. Text that is not a UUID parses to the null id, which could match only a record whose
// own id is null.
std::optional<SceneRecord> findRecord(const SceneLibraryStore& library, const QString& sceneID)
{
    const QUuid id(sceneID);
    for (const SceneRecord& record : library.scenes())
        if (record.id == id)
            return record;
    return std::nullopt;
}

} // namespace

SceneLibraryModel::SceneLibraryModel(MainWindowState& state)
    : QObject(&state), state_(&state), current_(new SceneListModel(this)), others_(new SceneListModel(this))
{
    connect(&state, &MainWindowState::currentThemeChanged, this, &SceneLibraryModel::refresh);
    // The message is one of the values read on `changed`. The rows are rebuilt on the way, but
    // setRows drops a list equal to the one it holds, so the cards stay.
    connect(&state.scenes(), &SceneLibraryState::sceneLibraryMessageChanged, this, &SceneLibraryModel::refresh);
    for (auto signal : {&SceneLibraryState::appliedSceneIDChanged, &SceneLibraryState::applyingSceneIDChanged})
        connect(&state.scenes(), signal, this, &SceneLibraryModel::refreshMarks);
    connect(&library(), &SceneLibraryStore::scenesChanged, this, &SceneLibraryModel::refresh);
    connect(&library(), &SceneLibraryStore::statusTextChanged, this, &SceneLibraryModel::changed);
    // The connections report only later changes, so the first rows and marks are filled in here.
    refresh();
    refreshMarks();
}

SceneLibraryStore& SceneLibraryModel::library() const
{
    // Needs a window state that already has its library object, since the pointer is followed
    // without a check. The constructor uses it too, so the library must exist before this model is
    // made.
    return *state_->sceneLibraryObject();
}

void SceneLibraryModel::refresh()
{
    const Theme theme = state_->settings().theme();
    current_->setRows(rowsOf(library(), library().scenesForTheme(theme)));
    others_->setRows(rowsOf(library(), library().scenesOfOtherThemes(theme)));
    // Sent even when neither list changed, because the title, the count and the status texts
    // depend on the theme, library and message as well.
    emit changed();
}

void SceneLibraryModel::refreshMarks()
{
    // Both strips get both ids, since the marked scene may stand in either one. In a strip that
    // does not hold the scene, no row matches and nothing is marked.
    current_->setMarks(state_->scenes().appliedSceneID(), state_->scenes().applyingSceneID());
    others_->setMarks(state_->scenes().appliedSceneID(), state_->scenes().applyingSceneID());
    emit changed();
}

QString SceneLibraryModel::statusMessage() const
{
    return state_->scenes().sceneLibraryMessage();
}

QString SceneLibraryModel::libraryStatus() const
{
    return library().statusText();
}

QString SceneLibraryModel::countText() const
{
    const int count = library().sceneCount();
    // Only 1 takes the singular, so an empty library reads "0 scenes".
    return count == 1 ? QStringLiteral("1 scene") : QString::number(count) + QStringLiteral(" scenes");
}

QString SceneLibraryModel::currentTitle() const
{
    return themeName(state_->settings().theme()) + QStringLiteral(" Scenes");
}

QString SceneLibraryModel::emptyText() const
{
    return QStringLiteral("No saved scenes for ") + themeName(state_->settings().theme()) + QStringLiteral(" yet.");
}

bool SceneLibraryModel::hasCurrentScenes() const
{
    return current_->count() > 0;
}

bool SceneLibraryModel::hasOtherScenes() const
{
    return others_->count() > 0;
}

bool SceneLibraryModel::isAnyApplying() const
{
    return !state_->scenes().applyingSceneID().isEmpty();
}

void SceneLibraryModel::apply(const QString& sceneID)
{
    // A second click while a scene is being applied is dropped, not queued. Otherwise two
    // finishApplying calls would be pending and the first would clear the mark of the second.
    if (isAnyApplying())
        return;
    const auto record = findRecord(library(), sceneID);
    if (!record)
        return;
    // The settings store ignores a payload naming no theme it knows; saying
    // "applied" for it would be a lie.
    if (!parseEnum<Theme>(record->payload.themeRawValue)) {
        state_->scenes().setSceneLibraryMessage(QStringLiteral("Failed to apply scene: unknown theme \"")
                                                + QString::fromStdString(record->payload.themeRawValue)
                                                + QStringLiteral("\"."));
        return;
    }
    // Set before the call is posted: from here on isAnyApplying() is true, which holds off another
    // apply until finishApplying clears it.
    state_->scenes().setApplyingSceneID(sceneID);
    state_->scenes().setSceneLibraryMessage(QStringLiteral("Applying ") + QString::fromStdString(record->name)
                                            + QStringLiteral("..."));
    // The id is captured by value because the caller's string may be gone by the next turn. With
    // `this` as the context object, Qt drops the call if the model is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, sceneID] { finishApplying(sceneID); }, Qt::QueuedConnection);
}

void SceneLibraryModel::finishApplying(const QString& sceneID)
{
    // Looked up again instead of carried over from apply(), so the payload applied is the one the
    // library holds now.
    const auto record = findRecord(library(), sceneID);
    // Deleted in between (only another window could): nothing to apply.
    if (record) {
        state_->settings().applyScenePayload(record->payload);
        state_->scenes().setAppliedSceneID(sceneID);
    }
    state_->panelEditing().takeStoredHelixSelection();
    state_->panelEditing().takeStoredGardenSelection();
    state_->scenes().setSceneLibraryMessage({});
    // Reached whether or not the scene was found: an id left here would make every later apply()
    // return at once. It comes last so that an apply() set off by one of the changes above is
    // still refused.
    state_->scenes().setApplyingSceneID({});
}

void SceneLibraryModel::rename(const QString& sceneID)
{
    state_->scenes().requestRenameScene(sceneID);
}

void SceneLibraryModel::remove(const QString& sceneID)
{
    state_->scenes().requestDeleteScene(sceneID);
}

QString SceneLibraryModel::exportFileName(const QString& sceneID) const
{
    // An unknown id gives an empty name. A scene called "Dawn.hyx" is proposed as "Dawn.hyx.hyx",
    // which exportScene then brings back to a single ending.
    const auto record = findRecord(library(), sceneID);
    // A name may hold "/", which no file name can: it would name a folder.
    return record
        ? QString::fromStdString(record->name).replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral(".hyx")
        : QString();
}

void SceneLibraryModel::exportScene(const QString& sceneID, const QUrl& destination)
{
    // A destination that is not a local file ends the export without touching the status line.
    if (!destination.isLocalFile())
        return;
    const auto record = findRecord(library(), sceneID);
    if (!record)
        return;
    const SceneRecord& scene = *record;
    const QString path = SceneFileNames::exportPath(destination.toLocalFile());
    const platform::Status status = library().exportScene(scene, path.toStdString());
    if (status)
        state_->scenes().setSceneLibraryMessage(QStringLiteral("Exported ") + QString::fromStdString(scene.name)
                                                + QStringLiteral(" as .hyx"));
    else
        state_->scenes().setSceneLibraryMessage(QStringLiteral("Export failed: ")
                                                + QString::fromStdString(status.error()));
}

void SceneLibraryModel::importScenes(const QList<QUrl>& files)
{
    const QList<QByteArray> kept = SceneFileNames::sceneFiles(files);
    if (kept.isEmpty()) {
        state_->scenes().setSceneLibraryMessage(QStringLiteral("No .hyx files selected."));
        return;
    }
    // The paths' own bytes: never decoded to text and encoded back.
    std::vector<std::filesystem::path> paths;
    for (const QByteArray& file : kept)
        paths.emplace_back(file.toStdString());
    const SceneImportResult result = library().importSceneFiles(paths);
    // Failure is tested first, because the count and the left-out notes are read only from a good
    // result. One imported file and one note give "Imported 1 .hyx scene file." followed by a
    // space and the note.
    if (!result.ok())
        state_->scenes().setSceneLibraryMessage(QStringLiteral("Import failed: ")
                                                + QString::fromStdString(result.error));
    else if (result.importedCount > 0) {
        // What could not be used is said with the count, file by file.
        QString message = QStringLiteral("Imported %1 .hyx scene %2.")
                              .arg(result.importedCount)
                              .arg(result.importedCount == 1 ? QStringLiteral("file") : QStringLiteral("files"));
        for (const std::string& leftOut : result.leftOut)
            message += ' ' + QString::fromStdString(leftOut);
        state_->scenes().setSceneLibraryMessage(message);
    } else
        state_->scenes().setSceneLibraryMessage(QStringLiteral("No valid .hyx scene files found."));
}

} // namespace halcyonite::ui
