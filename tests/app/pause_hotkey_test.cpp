#include "app/ApplicationLifecycle.h"
#include "app/GlobalHotkeyManager.h"
#include "app/LocalShortcutMonitor.h"
#include "platform/HotKey.h"
#include "platform/ShortcutKeys.h"
#include "platform/SettingsFile.h"
#include "support/TempHome.h"
#include "support/XTestKeyboard.h"
#include "ui/controls/KeyboardShortcutRecorderModel.h"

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
const QString modifierMessage = QStringLiteral("Shortcut must include a modifier key.");
const QString shiftTextMessage =
    QStringLiteral("Shift alone can't go with a key that types text; add Ctrl, Alt or Super.");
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
        dependencies.settingsFile = defaults.get();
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

    // Quits and starts again over the same settings file, as a person
    // restarting the application does.
    void restart()
    {
        defaults->synchronize();
        delegate.reset();
        const std::string file = (home.path() + "/settings.plist").toStdString();
        defaults = std::make_unique<platform::SettingsFile>(file);
        start();
    }

    // Whether this application's hot key holds the combination now: another
    // program's grab of it is refused exactly then.
    bool heldByUs(const KeyboardShortcut& shortcut)
    {
        const auto key = keys::xKeyCode(shortcut.keyCode);
        if (!key || other->grab(*key, keys::xModifiers(shortcut.modifiers))) {
            if (key)
                other->ungrab(*key, keys::xModifiers(shortcut.modifiers));
            return false;
        }
        return true;
    }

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

TEST_F(PauseHotkeyTest, ARefusedShortcutIsPutBackAndChangesNeitherGrabNorMonitor)
{
    start();
    const KeyboardShortcut before = store().pauseResumeShortcut();
    struct Row {
        KeyboardShortcut shortcut;
        const char* status;
    };
    const Row refused[] = {
        {{35, 0}, "Couldn't use P. Shortcut must include a modifier key. Ctrl+Alt+Shift+P still pauses."},
        {{35, 0x10000 | 0x800000},
         "Couldn't use P. Shortcut must include a modifier key. Ctrl+Alt+Shift+P still pauses."},
        {{35, shift},
         "Couldn't use Shift+P. Shift alone can't go with a key that types text; add Ctrl, Alt or Super. "
         "Ctrl+Alt+Shift+P still pauses."},
        {{49, shift},
         "Couldn't use Shift+Space. Shift alone can't go with a key that types text; add Ctrl, Alt or Super. "
         "Ctrl+Alt+Shift+P still pauses."},
        {{36, shift},
         "Couldn't use Shift+Return. Shift alone can't go with a key that types text; add Ctrl, Alt or Super. "
         "Ctrl+Alt+Shift+P still pauses."},
    };
    for (const auto& row : refused) {
        store().setPauseResumeShortcut(row.shortcut);
        EXPECT_EQ(store().pauseResumeShortcut(), before) << row.status;
        EXPECT_EQ(store().pauseHotkeyStatusMessage(), QString::fromUtf8(row.status));
        EXPECT_EQ(delegate->localShortcutMonitor()->shortcut(), before) << row.status;
    }
    // The earlier shortcut still works system-wide.
    pressCtrlAltShift(xKeyP);
    EXPECT_TRUE(togglesReach(1));
}

// What the shortcut recorder stores, what the hot key holds at once, and
// what it holds after a restart over the same settings file. A combination
// the recorder refuses keeps the shortcut before it in all three.
struct RecorderRow {
    const char* name;
    int qtKey;
    std::uint8_t xKey;
    Qt::KeyboardModifiers modifiers;
    KeyboardShortcut expected;
    const char* message;
};

class RecordedShortcut : public PauseHotkeyTest, public ::testing::WithParamInterface<RecorderRow> {};

TEST_P(RecordedShortcut, IsStoredGrabbedAndGrabbedAfterARestart)
{
    const RecorderRow& row = GetParam();
    const KeyboardShortcut defaultShortcut = KeyboardShortcut::defaultPauseResume();
    start();
    ui::KeyboardShortcutRecorderModel recorder;
    recorder.setStore(&store());
    recorder.startRecording();
    recorder.handleKeyPress(row.qtKey, row.xKey, row.modifiers);
    EXPECT_EQ(recorder.validationMessage(), QString::fromUtf8(row.message));
    EXPECT_EQ(recorder.isRecording(), *row.message != 0);
    recorder.stopRecording();

    EXPECT_EQ(store().pauseResumeShortcut(), row.expected) << "stored";
    EXPECT_TRUE(heldByUs(row.expected)) << "grabbed now";
    if (row.expected != defaultShortcut)
        EXPECT_FALSE(heldByUs(defaultShortcut)) << "the old one let go";
    EXPECT_TRUE(store().pauseHotkeyStatusMessage().isEmpty()) << store().pauseHotkeyStatusMessage().toStdString();

    restart();
    EXPECT_EQ(store().pauseResumeShortcut(), row.expected) << "stored after a restart";
    EXPECT_TRUE(heldByUs(row.expected)) << "grabbed after a restart";
    EXPECT_TRUE(store().pauseHotkeyStatusMessage().isEmpty()) << store().pauseHotkeyStatusMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Recorder, RecordedShortcut,
    ::testing::Values(RecorderRow{"ShiftLetter", Qt::Key_K, xKeyK, Qt::ShiftModifier,
                                  KeyboardShortcut::defaultPauseResume(),
                                  "Shift alone can't go with a key that types text; add Ctrl, Alt or Super."},
                      RecorderRow{"BareKey", Qt::Key_K, xKeyK, Qt::NoModifier, KeyboardShortcut::defaultPauseResume(),
                                  "Shortcut must include a modifier key."},
                      RecorderRow{"ShiftF5", Qt::Key_F5, xKeyF5, Qt::ShiftModifier, KeyboardShortcut{96, shift}, ""},
                      RecorderRow{"CtrlAltLetter", Qt::Key_K, xKeyK, Qt::ControlModifier | Qt::AltModifier,
                                  KeyboardShortcut{40, command | option}, ""}),
    [](const ::testing::TestParamInfo<RecorderRow>& param) { return std::string(param.param.name); });

// A stored shortcut that cannot be grabbed at start, whether an older
// version stored a combination the rule refuses or another program holds
// it: the default pauses instead, the settings say so, and the stored
// choice is kept for the next start.
TEST_F(PauseHotkeyTest, AStoredShortcutThatCannotBeGrabbedFallsBackToTheDefault)
{
    struct Row {
        KeyboardShortcut stored;
        bool heldByAnother;
        const char* status;
    };
    const Row rows[] = {
        {{40, shift},
         false,
         "Couldn't use Shift+K. Shift alone can't go with a key that types text; add Ctrl, Alt or Super. "
         "Ctrl+Alt+Shift+P pauses instead."},
        {{40, 0}, false, "Couldn't use K. Shortcut must include a modifier key. Ctrl+Alt+Shift+P pauses instead."},
        {{40, command | option},
         true,
         "Couldn't use Ctrl+Alt+K. Another program uses it. Ctrl+Alt+Shift+P pauses instead."},
    };
    for (const Row& row : rows) {
        // Written as a settings file holds it, with no hot key running.
        delegate.reset();
        SettingsStore(*defaults).setPauseResumeShortcut(row.stored);
        const auto key = *keys::xKeyCode(row.stored.keyCode);
        const auto mods = keys::xModifiers(row.stored.modifiers);
        if (row.heldByAnother) {
            ASSERT_TRUE(other->grab(key, mods));
        }
        restart();
        EXPECT_EQ(store().pauseResumeShortcut(), row.stored) << row.status;
        EXPECT_EQ(store().pauseHotkeyStatusMessage(), QString::fromUtf8(row.status));
        EXPECT_TRUE(heldByUs(KeyboardShortcut::defaultPauseResume())) << row.status;
        ASSERT_TRUE(delegate->localShortcutMonitor()) << row.status;
        EXPECT_EQ(delegate->localShortcutMonitor()->shortcut(), KeyboardShortcut::defaultPauseResume());
        if (row.heldByAnother)
            other->ungrab(key, mods);
    }
    pressCtrlAltShift(xKeyP);
    EXPECT_TRUE(togglesReach(1)) << "the default pauses";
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

TEST_F(PauseHotkeyTest, ACombinationAnotherProgramHoldsIsNotKept)
{
    ASSERT_TRUE(other->grab(xKeyK, keys::xModifiers(command | option)));
    start();
    store().setPauseResumeShortcut({40, command | option});
    EXPECT_EQ(store().pauseHotkeyStatusMessage(),
              QStringLiteral("Couldn't use Ctrl+Alt+K. Another program uses it. Ctrl+Alt+Shift+P still pauses."));
    EXPECT_EQ(store().pauseResumeShortcut(), KeyboardShortcut::defaultPauseResume());
    EXPECT_EQ(delegate->globalHotkeyManager()->registeredShortcut(), KeyboardShortcut::defaultPauseResume());
    pressCtrlAltShift(xKeyP);
    EXPECT_TRUE(togglesReach(1));
    // Success again clears it.
    other->ungrab(xKeyK, keys::xModifiers(command | option));
    store().setPauseResumeShortcut({40, command | option});
    EXPECT_TRUE(store().pauseHotkeyStatusMessage().isEmpty());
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
