#pragma once
// The main window's state over real stores on a temporary home: the
// settings store and its user defaults file, and a scene library folder
// holding a few scenes.

#include "engine/WallpaperStatus.h"
#include "platform/SettingsFile.h"
#include "scenes/SceneLibraryStore.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"
#include "ui/main/MainWindowState.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace halcyonite::test {

class MainWindowFixture : public testing::Test {
protected:
    void SetUp() override { open(); }

    // (Re)makes the stores and the state over the same files, as a relaunch.
    void open()
    {
        state.reset();
        library.reset();
        settings.reset();
        defaults.reset();
        defaults = std::make_unique<platform::SettingsFile>(settingsFile().toStdString());
        settings = std::make_unique<SettingsStore>(*defaults);
        SceneLibraryStore::Options options;
        options.libraryDirectory = (home.path() + "/library").toStdString();
        // No starter scenes unless asked: the tests add their own.
        if (!withStarterScenes)
            options.starterResourceRoot = QString();
        library = std::make_unique<SceneLibraryStore>(options);
        state = std::make_unique<ui::MainWindowState>(
            ui::MainWindowState::Services{*settings, *library, *defaults, [this] { ++backdropLoads; },
                                          [this](const QString& path) { desktopPictures.push_back(path); },
                                          &wallpaperStatus});
    }

    QString settingsFile() const { return home.path() + "/settings.plist"; }

    QString addScene(const std::string& name)
    {
        const auto id = library->saveScene(name, Theme::contour, settings->captureScenePayload(Theme::contour));
        EXPECT_TRUE(id.ok()) << id.error();
        return id.value().toString(QUuid::WithoutBraces);
    }

    // The shipped starter scenes merge in at the next open(), as at a start.
    bool withStarterScenes = false;
    TempHome home;
    std::unique_ptr<platform::SettingsFile> defaults;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<SceneLibraryStore> library;
    // Drawn unless a test says it cannot be.
    WallpaperStatus wallpaperStatus;
    std::unique_ptr<ui::MainWindowState> state;
    int backdropLoads = 0;
    // The pictures handed to the desktop, in order.
    std::vector<QString> desktopPictures;
};

} // namespace halcyonite::test
