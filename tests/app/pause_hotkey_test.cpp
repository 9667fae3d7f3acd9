#include "app/ApplicationLifecycle.h"
#include "app/GlobalHotkeyManager.h"
#include "app/LocalShortcutMonitor.h"
#include "platform/HotKey.h"
#include "platform/ShortcutKeys.h"
#include "platform/SettingsFile.h"
#include "support/TempHome.h"
#include "support/XTestKeyboard.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace halcyonite {
namespace {

using test::processEventsUntil;
using test::XTestKeyboard;
namespace keys = platform::ShortcutKeys;

constexpr std::uint64_t command = KeyboardShortcut::commandBit;
constexpr std::uint64_t option = KeyboardShortcut::optionBit;
constexpr std::uint64_t shift = KeyboardShortcut::shiftBit;

constexpr std::uint8_t xKeyP = 25 + 8;
constexpr std::uint8_t xKeyK = 37 + 8;
constexpr std::uint8_t xKeyF5 = 63 + 8;
const QString modifierMessage = QStringLiteral("Shortcuts must include a modifier key.");
const QString refusedMessage = QStringLiteral("Unable to register the global shortcut.");

// A delegate over its own settings file with the pause shortcut installed,
// pressed through the real X server.
class PauseHotkeyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { serverKeeper = platform::X11Connection::open(); }
    static void TearDownTestSuite() { serverKeeper.reset(); }
    static inline std::shared_ptr<platform::X11Connection> serverKeeper;

    void SetUp() override
    {
        keyboard = XTestKeyboard::open();
        other = XTestKeyboard::open();
        if (!keyboard || !other)
            GTEST_SKIP() << "no X server";
        defaults = std::make_unique<platform::SettingsFile>((home.path() + "/settings.plist").toStdString());
    }

    void TearDown() override
    {
        delegate.reset();
        if (keyboard && (keyboard->modifierState() & keys::xLockMask))
            keyboard->tap(XTestKeyboard::capsLock);
        if (keyboard)
            keyboard->sync();
    }

    void start(bool systemWide = true)
    {
        LifecycleDependencies dependencies;
        dependencies.userDefaults = defaults.get();
        dependencies.sceneLibrary.libraryDirectory = (home.dataHome() + "/SceneLibrary").toStdString();
        if (!systemWide)
            dependencies.makeHotkeyManager = [](std::function<void()> action) {
                return std::make_unique<GlobalHotkeyManager>(std::move(action),
                                                             std::make_unique<platform::HotKey>(":999"));
            };
        delegate = std::make_unique<ApplicationLifecycle>(std::move(dependencies));
        QObject::connect(&store(), &SettingsStore::isEnabledChanged, [this] { ++toggles; });
        delegate->installGlobalHotkey();
    }

    SettingsStore& store() { return delegate->settingsStore(); }

    void pressCtrlAltShift(std::uint8_t key)
    {
        keyboard->chord({XTestKeyboard::leftCtrl, XTestKeyboard::leftAlt, XTestKeyboard::leftShift}, key);
    }

    // Presses reach the delegate in order: waiting for one more toggle than
    // the presses before make proves none of those counted.
    bool togglesReach(int count)
    {
        return processEventsUntil([&] { return toggles >= count; }) && toggles == count;
    }

    test::TempHome home;
    std::unique_ptr<platform::SettingsFile> defaults;
    std::unique_ptr<ApplicationLifecycle> delegate;
    std::unique_ptr<XTestKeyboard> keyboard;
    std::unique_ptr<XTestKeyboard> other;
    int toggles = 0;
};

TEST_F(PauseHotkeyTest, EachPressFlipsTheSwitchOnce)
{
    start();
    EXPECT_TRUE(store().pauseHotkeyStatusMessage().isEmpty());
    ASSERT_TRUE(store().isEnabled());
    pressCtrlAltShift(xKeyP);
    ASSERT_TRUE(togglesReach(1));
    EXPECT_FALSE(store().isEnabled());
    EXPECT_FALSE(store().latestSnapshot()->isEnabled);

    keyboard->tap(XTestKeyboard::capsLock);
    pressCtrlAltShift(xKeyP);
    ASSERT_TRUE(togglesReach(2));
    EXPECT_TRUE(store().isEnabled());
    EXPECT_TRUE(store().latestSnapshot()->isEnabled);
}

TEST_F(PauseHotkeyTest, ARefusedShortcutChangesNeitherGrabNorMonitor)
{
    start();
    const KeyboardShortcut before = store().pauseResumeShortcut();
    struct Row {
        KeyboardShortcut shortcut;
        const char* why;
    };
    const Row refused[] = {
        {{35, 0}, "no modifier"},
        {{35, 0x10000 | 0x800000}, "only Caps Lock and Fn bits"},
        {{35, shift}, "Shift with a letter"},
        {{49, shift}, "Shift with Space"},
        {{36, shift}, "Shift with Return"},
    };
    for (const auto& row : refused) {
        store().setPauseResumeShortcut(row.shortcut);
        EXPECT_EQ(store().pauseHotkeyStatusMessage(), modifierMessage) << row.why;
        EXPECT_EQ(delegate->localShortcutMonitor()->shortcut(), before) << row.why;
    }
    // The earlier shortcut still works system-wide.
    pressCtrlAltShift(xKeyP);
    EXPECT_TRUE(togglesReach(1));
}

TEST_F(PauseHotkeyTest, ShiftWithAFunctionKeyIsAShortcut)
{
    start();
    store().setPauseResumeShortcut({96, shift});
    EXPECT_TRUE(store().pauseHotkeyStatusMessage().isEmpty());
    keyboard->chord({XTestKeyboard::leftShift}, xKeyF5);
    EXPECT_TRUE(togglesReach(1));
}

TEST_F(PauseHotkeyTest, ANewShortcutLeavesOneGrab)
{
    start();
    store().setPauseResumeShortcut({40, command | option});
    EXPECT_TRUE(store().pauseHotkeyStatusMessage().isEmpty());
    EXPECT_TRUE(other->grab(xKeyP, keys::xModifiers(command | option | shift)));
    other->ungrab(xKeyP, keys::xModifiers(command | option | shift));
    EXPECT_FALSE(other->grab(xKeyK, keys::xModifiers(command | option)));
    pressCtrlAltShift(xKeyP);
    keyboard->chord({XTestKeyboard::leftCtrl, XTestKeyboard::leftAlt}, xKeyK);
    EXPECT_TRUE(togglesReach(1));
}

TEST_F(PauseHotkeyTest, ACombinationAnotherProgramHoldsGivesTheMessage)
{
    ASSERT_TRUE(other->grab(xKeyK, keys::xModifiers(command | option)));
    start();
    store().setPauseResumeShortcut({40, command | option});
    EXPECT_EQ(store().pauseHotkeyStatusMessage(), refusedMessage);
    EXPECT_FALSE(delegate->globalHotkeyManager()->isRegistered());
    // Success again clears it.
    store().setPauseResumeShortcut(KeyboardShortcut::defaultPauseResume());
    EXPECT_TRUE(store().pauseHotkeyStatusMessage().isEmpty());
    other->ungrab(xKeyK, keys::xModifiers(command | option));
}

TEST(GlobalHotkeyManager, Refusals)
{
    using Kind = GlobalHotkeyManager::RegistrationError::Kind;
    struct Row {
        KeyboardShortcut shortcut;
        bool refused;
    };
    const Row table[] = {
        {{35, 0}, true},
        {{35, shift}, true},
        {{0x41, shift}, true}, // keypad
        {{96, shift}, false},
        {{123, shift}, false},
        {{117, shift}, false},
        {{35, command}, false},
        {{35, shift | option}, false},
        {{35, 0x40000}, false},
        {{35, 0xFFFFFFFFFFE1FFFF}, true}, // every bit but the four
    };
    for (const auto& row : table) {
        const auto refusal = GlobalHotkeyManager::check(row.shortcut);
        EXPECT_EQ(refusal.has_value(), row.refused) << row.shortcut.keyCode << " " << row.shortcut.modifiers;
        if (refusal) {
            EXPECT_EQ(refusal->kind, Kind::invalidModifiers);
        }
    }
    EXPECT_EQ((GlobalHotkeyManager::RegistrationError{Kind::carbon, 10}.errorDescription()), refusedMessage);
    EXPECT_EQ((GlobalHotkeyManager::RegistrationError{Kind::invalidModifiers, 0}.errorDescription()), modifierMessage);
}

// Inside the application, with no system-wide grab to take the key first.
TEST_F(PauseHotkeyTest, TheFocusedWindowsPressIsSwallowed)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs Qt on X";
    start(false);
    EXPECT_EQ(store().pauseHotkeyStatusMessage(), refusedMessage);

    // Counts the presses of P that reach it (the modifiers' own presses do).
    struct KeyWindow : QWindow {
        int keys = 0;
        void keyPressEvent(QKeyEvent* event) override { keys += event->key() == Qt::Key_P; }
    } window;
    window.resize(200, 200);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(processEventsUntil([&] { return window.isActive(); }));

    pressCtrlAltShift(xKeyP);
    ASSERT_TRUE(togglesReach(1));
    EXPECT_EQ(window.keys, 0);
    // With Caps Lock on it still matches; a plain P reaches the window.
    keyboard->tap(XTestKeyboard::capsLock);
    pressCtrlAltShift(xKeyP);
    ASSERT_TRUE(togglesReach(2));
    keyboard->tap(xKeyP);
    keyboard->sync();
    EXPECT_TRUE(processEventsUntil([&] { return window.keys == 1; }));
    EXPECT_EQ(toggles, 2);
}

} // namespace
} // namespace halcyonite
