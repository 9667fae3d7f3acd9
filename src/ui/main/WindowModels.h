#pragma once
// The view-models a window shares between its views: each is made the first
// time a view asks and lives as long as the window's state, so two views
// (the save row on two pages) show one draft and one running save, and a
// save or apply in flight outlives the page that started it.
//
//     SaveSceneRow { readonly property SceneSaveModel model: WindowModels.sceneSave(windowState) }

#include "ui/main/OnboardingGuide.h"
#include "ui/main/SceneLibraryModel.h"
#include "ui/main/SceneSaveModel.h"
#include "ui/main/SettingsFileNotice.h"
#include "ui/main/SettingsPanelModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class MainWindowState;

class WindowModels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Null for a null state.
    Q_INVOKABLE static halcyonite::ui::SceneSaveModel* sceneSave(halcyonite::ui::MainWindowState* state);
    Q_INVOKABLE static halcyonite::ui::SceneLibraryModel* sceneLibrary(halcyonite::ui::MainWindowState* state);
    Q_INVOKABLE static halcyonite::ui::SettingsPanelModel* settingsPanel(halcyonite::ui::MainWindowState* state);
    Q_INVOKABLE static halcyonite::ui::OnboardingGuide* onboardingGuide(halcyonite::ui::MainWindowState* state);
    Q_INVOKABLE static halcyonite::ui::SettingsFileNotice* settingsFileNotice(halcyonite::ui::MainWindowState* state);
};

} // namespace halcyonite::ui
