/*
 * Checks the draft name, starts one save at a time and closes it when the library reports back.
 * The draft, the validation message and the saving flag live in the window's state; this model
 * passes their changes on as `changed` and itself keeps only the text of the save in flight.
 * save() raises the flag, and finishSave(), reached from the library's saved or failed signal,
 * lowers it.
 */
#include "ui/main/SceneSaveModel.h"

#include "scenes/SceneLibraryStore.h"
#include "settings/SettingsStore.h"
#include "ui/main/MainWindowState.h"

namespace halcyonite::ui {

namespace {

SceneLibraryStore& libraryOf(const MainWindowState& state)
{
    return *state.sceneLibraryObject();
}

} // namespace

SceneSaveModel::SceneSaveModel(MainWindowState& state) : QObject(&state), state_(&state)
{
    for (auto signal :
         {&SceneLibraryState::sceneNameDraftChanged, &SceneLibraryState::saveSceneValidationMessageChanged,
          &SceneLibraryState::isSavingSceneChanged})
        connect(&state.scenes(), signal, this, &SceneSaveModel::changed);
    connect(&state, &MainWindowState::currentThemeChanged, this, &SceneSaveModel::changed);
    SceneLibraryStore& library = libraryOf(state);
    connect(&library, &SceneLibraryStore::scenesChanged, this, &SceneSaveModel::changed);
    connect(&library, &SceneLibraryStore::sceneSaved, this, [this] { finishSave(true, {}); });
    connect(&library, &SceneLibraryStore::sceneSaveFailed, this,
            [this](const QString& description) { finishSave(false, description); });
}

QString SceneSaveModel::draft() const
{
    return state_->scenes().sceneNameDraft();
}

void SceneSaveModel::setDraft(const QString& text)
{
    state_->scenes().setSceneNameDraft(text);
    // The message judged the previous text, so an edit withdraws it until the next save().
    state_->scenes().setSaveSceneValidationMessage({});
}

QString SceneSaveModel::validationMessage() const
{
    return state_->scenes().saveSceneValidationMessage();
}

bool SceneSaveModel::canSave() const
{
    return !draft().trimmed().isEmpty();
}

bool SceneSaveModel::isNameTaken() const
{
    const QString name = draft().trimmed();
    if (name.isEmpty())
        return false;
    // Only the current theme's scenes count: with "Dawn" saved there, " dawn " is taken, while a
    // "Dawn" under another theme does not stand in the way.
    for (const SceneRecord& record : libraryOf(*state_).scenesForTheme(state_->settings().theme()))
        if (QString::fromStdString(record.name).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool SceneSaveModel::isSaving() const
{
    return state_->scenes().isSavingScene();
}

QString SceneSaveModel::buttonTitle() const
{
    return isSaving() ? QStringLiteral("Saving...") : QStringLiteral("Save This Scene");
}

QString SceneSaveModel::placeholder() const
{
    const std::string_view name = displayName(state_->settings().theme());
    return QString::fromUtf8(name.data(), qsizetype(name.size())) + QStringLiteral(" Scene");
}

void SceneSaveModel::save()
{
    // Checked before isNameTaken(), which answers false for a blank draft and would let it
    // through.
    if (!canSave()) {
        state_->scenes().setSaveSceneValidationMessage(QStringLiteral("Enter a name to save the scene."));
        return;
    }
    if (isNameTaken()) {
        state_->scenes().setSaveSceneValidationMessage(QStringLiteral("A scene named \"") + draft().trimmed()
                                                       + QStringLiteral("\" already exists."));
        return;
    }
    state_->scenes().setSaveSceneValidationMessage({});
    if (state_->scenes().isSavingScene())
        return;
    // The flag and savingText_ are both set before the library is called, so a result signalled
    // from within that call would already find them.
    state_->scenes().setIsSavingScene(true);
    // The name as typed (the library trims it); theme and settings as they
    // are at the click, before anything leaves the main thread.
    savingText_ = draft();
    const Theme theme = state_->settings().theme();
    libraryOf(*state_).saveSceneCapturingPreview(savingText_.toStdString(), theme,
                                                 state_->settings().captureScenePayload(theme));
}

void SceneSaveModel::finishSave(bool ok, const QString& description)
{
    // The library's signals arrive here whoever started the save. Without a save of this window in
    // flight the result belongs elsewhere, and going on would report it in this window's status
    // line.
    if (!state_->scenes().isSavingScene())
        return;
    if (ok) {
        // A name typed during the capture is the user's next scene: keep it.
        if (draft() == savingText_)
            state_->scenes().setSceneNameDraft({});
        state_->scenes().setSceneLibraryMessage(QStringLiteral("Scene saved."));
    } else {
        state_->scenes().setSceneLibraryMessage(QStringLiteral("Failed to save scene: ") + description);
    }
    savingText_.clear();
    // Lowered last, so whatever reacts to the end of the save finds the draft and the message
    // already settled.
    state_->scenes().setIsSavingScene(false);
}

} // namespace halcyonite::ui
