// The pause shortcut from the key to the desktop: a real press through the
// test X server reaches the application's system-wide grab, flips the
// wallpaper's switch, and the running engine takes its desktop windows off
// the screen; the next press puts them back.

#include "engine/DesktopEngineFixture.h"

#include "app/ApplicationLifecycle.h"
#include "support/XTestKeyboard.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace halcyonite {
namespace {

using test::XTestKeyboard;
using testing::waitUntil;

constexpr std::uint8_t xKeyP = 25 + 8;

class PauseShortcutOnTheDesktop : public testing::DesktopEngineFixture {
protected:
    void SetUp() override
    {
        DesktopEngineFixture::SetUp();
        if (IsSkipped())
            return;
        keyboard = XTestKeyboard::open();
        ASSERT_TRUE(keyboard);
        // The application's own settings beside the fixture's (its temporary
        // home is already in place).
        applicationDefaults =
            std::make_unique<platform::SettingsFile>((folder.path() + "/settings.plist").toStdString());
        LifecycleDependencies dependencies;
        dependencies.settingsFile = applicationDefaults.get();
        dependencies.sceneLibrary.libraryDirectory = (folder.path() + "/SceneLibrary").toStdString();
        delegate = std::make_unique<ApplicationLifecycle>(std::move(dependencies));
        delegate->installGlobalHotkey();
        ASSERT_TRUE(delegate->settingsStore().pauseHotkeyStatusMessage().isEmpty());
    }

    // The default shortcut, Ctrl+Alt+Shift+P.
    void pressPause()
    {
        keyboard->chord({XTestKeyboard::leftCtrl, XTestKeyboard::leftAlt, XTestKeyboard::leftShift}, xKeyP);
    }

    // The fixture's TearDown shuts the engine down before these go, so it
    // never outlives the store it reads.
    QTemporaryDir folder;
    std::unique_ptr<platform::SettingsFile> applicationDefaults;
    std::unique_ptr<ApplicationLifecycle> delegate;
    std::unique_ptr<XTestKeyboard> keyboard;
};

TEST_F(PauseShortcutOnTheDesktop, EachPressTakesTheDesktopWindowsAwayOrBack)
{
    SettingsStore& settings = delegate->settingsStore();
    WallpaperEngine& engine = startEngine({}, &settings);
    const auto screens = QGuiApplication::screens();
    ASSERT_TRUE(waitUntil([&] { return engine.displayManager().windows().size() == std::size_t(screens.size()); }));
    const auto ids = engine.displayManager().displayIDSnapshot();
    const std::set<std::uint32_t> all(ids.begin(), ids.end());
    ASSERT_TRUE(framesUntil([&] { return viewableDisplays() == all; }));

    pressPause();
    ASSERT_TRUE(waitUntil([&] { return !settings.isEnabled(); })) << "the press reached the application";
    EXPECT_TRUE(framesUntil([&] { return viewableDisplays().empty(); })) << "the desktop windows are taken away";

    pressPause();
    ASSERT_TRUE(waitUntil([&] { return settings.isEnabled(); }));
    EXPECT_TRUE(framesUntil([&] { return viewableDisplays() == all; })) << "and put back";
}

} // namespace
} // namespace halcyonite
