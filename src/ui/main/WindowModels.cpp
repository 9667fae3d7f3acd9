/*
 * Gives every view of a window the same view-model of each kind. The window state's child objects
 * are the only store: the accessors go through one template that looks for a child of the wanted
 * type and makes it when there is none.
 */
#include "ui/main/WindowModels.h"

#include "ui/main/MainWindowState.h"
#include "ui/main/SceneLibraryModel.h"
#include "ui/main/SceneSaveModel.h"

#include <QQmlEngine>

namespace halcyonite::ui {

namespace {

template <typename Model>
Model* modelOf(MainWindowState* state)
{
    if (!state)
        return nullptr;
    // The empty name matches a child by type alone. A model is found again only if its constructor
    // made the state its parent; otherwise each call would make another.
    Model* model = state->findChild<Model*>(QString(), Qt::FindDirectChildrenOnly);
    if (!model)
        model = new Model(*state);
    // The state owns it; the QML engine must never collect it.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

} // namespace

SceneSaveModel* WindowModels::sceneSave(MainWindowState* state)
{
    return modelOf<SceneSaveModel>(state);
}

SceneLibraryModel* WindowModels::sceneLibrary(MainWindowState* state)
{
    return modelOf<SceneLibraryModel>(state);
}

SettingsPanelModel* WindowModels::settingsPanel(MainWindowState* state)
{
    return modelOf<SettingsPanelModel>(state);
}

OnboardingGuide* WindowModels::onboardingGuide(MainWindowState* state)
{
    return modelOf<OnboardingGuide>(state);
}

SettingsFileNotice* WindowModels::settingsFileNotice(MainWindowState* state)
{
    return modelOf<SettingsFileNotice>(state);
}

} // namespace halcyonite::ui
