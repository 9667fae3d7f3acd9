// Recording the pause shortcut: which key presses become the stored
// shortcut, which keep recording with a message, and that the recorder's
// key filter exists only while it records. The last case types on the test
// X server through XTEST, so the native key codes are the server's own.

#include "ui/controls/KeyboardShortcutRecorderModel.h"

#include "ui/QmlViewHarness.h"

#include "platform/ShortcutKeys.h"
#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"

#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using halcyonite::KeyboardShortcut;
using halcyonite::ui::KeyboardShortcutRecorderModel;

// X key codes of the keys these cases press (evdev + 8); the recorder reads
// them through the platform's key-position table.
constexpr std::uint32_t xA = 38, xK = 45, xF5 = 71, xEscape = 9, xUnknown = 8; // 8: evdev 0, no key

// Counts the releases of one key anywhere in the application. Installed
// after the recorder's own filter, it sees each before the recorder takes it.
class KeyReleases : public QObject {
public:
    explicit KeyReleases(int key) : key_(key) { QCoreApplication::instance()->installEventFilter(this); }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == key_
            && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            ++count_;
        return QObject::eventFilter(watched, event);
    }

private:
    int key_;
    int count_ = 0;
};

class Recorder : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder_.setStore(&store_);
        store_.setPauseResumeShortcut(before_);
    }

    halcyonite::test::TempHome home_;
    halcyonite::platform::SettingsFile defaults_{std::filesystem::path(home_.configHome().toStdString())
                                                 / "settings.plist"};
    halcyonite::SettingsStore store_{defaults_};
    KeyboardShortcutRecorderModel recorder_;
    const KeyboardShortcut before_{35, 0x1A0000};
};

struct KeyCase {
    const char* name;
    int qtKey;
    std::uint32_t xKey;
    Qt::KeyboardModifiers modifiers;
    // The stored shortcut afterwards (the old one when none), whether
    // recording goes on, and the message.
    std::optional<KeyboardShortcut> stored;
    bool stillRecording;
    const char* message;
};

class RecorderKeys : public Recorder, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(RecorderKeys, KeyPressToStoredShortcutOrMessage)
{
    const KeyCase& c = GetParam();
    recorder_.startRecording();
    recorder_.handleKeyPress(c.qtKey, c.xKey, c.modifiers);
    EXPECT_EQ(store_.pauseResumeShortcut(), c.stored.value_or(before_));
    EXPECT_EQ(recorder_.isRecording(), c.stillRecording);
    EXPECT_EQ(recorder_.validationMessage(), QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RecorderKeys,
    ::testing::Values(KeyCase{"CtrlShiftK", Qt::Key_K, xK, Qt::ControlModifier | Qt::ShiftModifier,
                              KeyboardShortcut{40, 0x120000}, false, ""},
                      // Shift alone goes only with a key that types nothing.
                      KeyCase{"ShiftA", Qt::Key_A, xA, Qt::ShiftModifier, std::nullopt, true,
                              "Shift alone can't go with a key that types text; add Ctrl, Alt or Super."},
                      KeyCase{"ShiftF5", Qt::Key_F5, xF5, Qt::ShiftModifier, KeyboardShortcut{96, 0x20000}, false, ""},
                      KeyCase{"SuperAltA", Qt::Key_A, xA, Qt::MetaModifier | Qt::AltModifier,
                              KeyboardShortcut{0, 0xC0000}, false, ""},
                      // Caps Lock is no modifier of ours; the keypad flag is never stored.
                      KeyCase{"AAlone", Qt::Key_A, xA, Qt::NoModifier, std::nullopt, true,
                              "Shortcut must include a modifier key."},
                      KeyCase{"KeypadCtrlK", Qt::Key_K, xK, Qt::ControlModifier | Qt::KeypadModifier,
                              KeyboardShortcut{40, 0x100000}, false, ""},
                      KeyCase{"CtrlEscape", Qt::Key_Escape, xEscape, Qt::ControlModifier, std::nullopt, false, ""},
                      // A modifier pressed alone is swallowed and judged not at all.
                      KeyCase{"ControlAlone", Qt::Key_Control, 37, Qt::ControlModifier, std::nullopt, true, ""},
                      KeyCase{"ShiftAlone", Qt::Key_Shift, 50, Qt::ShiftModifier, std::nullopt, true, ""},
                      KeyCase{"UnknownKey", Qt::Key_unknown, xUnknown, Qt::ControlModifier, std::nullopt, true,
                              "This key can't be part of a shortcut."}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

TEST_F(Recorder, ASecondClickWhileRecordingChangesNothing)
{
    int begun = 0;
    QObject::connect(&recorder_, &KeyboardShortcutRecorderModel::beginRecording, [&] { ++begun; });
    recorder_.startRecording();
    recorder_.startRecording();
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(recorder_.titleText(), QStringLiteral("Recording\u2026"));
    recorder_.stopRecording();
    EXPECT_EQ(recorder_.titleText(),
              halcyonite::platform::ShortcutKeys::displayText(before_.keyCode, before_.modifiers));
}

// A refused key's message goes as soon as recording ends, however it ends:
// a valid shortcut recorded, Escape, or the view hiding.
struct EndCase {
    const char* name;
    std::function<void(KeyboardShortcutRecorderModel&)> end;
    std::optional<KeyboardShortcut> stored;
};

class RecorderMessageEnds : public Recorder, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RecorderMessageEnds, ARefusedKeysMessageClearsWhenRecordingEnds)
{
    const EndCase& c = GetParam();
    int announced = 0;
    recorder_.startRecording();
    recorder_.handleKeyPress(Qt::Key_K, xK, Qt::NoModifier);
    ASSERT_EQ(recorder_.validationMessage(), KeyboardShortcutRecorderModel::needsModifierMessage);
    QObject::connect(&recorder_, &KeyboardShortcutRecorderModel::validationMessageChanged, [&] { ++announced; });
    c.end(recorder_);
    EXPECT_FALSE(recorder_.isRecording());
    EXPECT_TRUE(recorder_.validationMessage().isEmpty());
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(store_.pauseResumeShortcut(), c.stored.value_or(before_));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RecorderMessageEnds,
    ::testing::Values(EndCase{"CtrlAltK",
                              [](KeyboardShortcutRecorderModel& r) {
                                  r.handleKeyPress(Qt::Key_K, xK, Qt::ControlModifier | Qt::AltModifier);
                              },
                              KeyboardShortcut{40, 0x180000}},
                      EndCase{"Escape",
                              [](KeyboardShortcutRecorderModel& r) { r.handleKeyPress(Qt::Key_Escape, xEscape, {}); },
                              std::nullopt},
                      EndCase{"ViewHidden", [](KeyboardShortcutRecorderModel& r) { r.stopRecording(); }, std::nullopt}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

TEST_F(Recorder, KeysAreSwallowedOnlyWhileRecording)
{
    // The filter is present exactly while recording.
    class Counter : public QObject {
    public:
        int keys = 0;
        bool event(QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease
                || e->type() == QEvent::ShortcutOverride)
                ++keys;
            return QObject::event(e);
        }
    } counter;
    const auto send = [&](QEvent::Type type) {
        QKeyEvent key(type, Qt::Key_Q, Qt::NoModifier, 24, 0, 0);
        QCoreApplication::sendEvent(&counter, &key);
    };
    recorder_.startRecording();
    send(QEvent::ShortcutOverride);
    send(QEvent::KeyPress);
    send(QEvent::KeyRelease);
    EXPECT_EQ(counter.keys, 0);
    recorder_.stopRecording();
    send(QEvent::KeyPress);
    EXPECT_EQ(counter.keys, 1);

    {
        KeyboardShortcutRecorderModel destroyedWhileRecording;
        destroyedWhileRecording.startRecording();
    }
    send(QEvent::KeyPress);
    EXPECT_EQ(counter.keys, 2);
}

TEST_F(Recorder, RecordsRealKeysTypedOnTheXServer)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the test X server";
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    ASSERT_FALSE(xdotool.isEmpty()) << "xdotool is in scripts/packages.txt";

    halcyonite::testing::QmlViewHarness harness;
    harness.context()->setContextProperty(QStringLiteral("settings"), &store_);
    QQuickItem* view = harness.show("KeyboardShortcutRecorder { width: 280; store: settings }", {320, 140});
    ASSERT_TRUE(view);
    auto* model = view->property("model").value<KeyboardShortcutRecorderModel*>();
    ASSERT_TRUE(model);
    QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                      halcyonite::testing::QmlViewHarness::centreOf(harness.find("recordButton")));
    ASSERT_TRUE(model->isRecording());
    // A reader is told it records, and what to do (the button's name and
    // description change too, which Qt 6.4 cannot tell it).
    QQuickItem* notice = harness.find("recorderNotice");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return notice->isVisible() &&
               notice->property("words").toString() == "Recording. Press a key combo (Esc to cancel)";
    })) << notice->property("words").toString().toStdString();
    EXPECT_EQ(harness.find("recordButton")->property("description").toString(), "Press a key combo (Esc to cancel)");
    // Other tests' windows on the same server may take the input focus at
    // any moment: give it back to this window right before each key.
    const QString window = QString::number(harness.window()->winId());
    const auto type = [&](const char* keys) {
        QProcess::execute(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        QProcess::execute(xdotool, {QStringLiteral("key"), QString::fromLatin1(keys)});
    };
    // A modifier alone, once it has reached the window (typed again if
    // another window took it), leaves the recorder recording.
    KeyReleases controls(Qt::Key_Control);
    bool arrived = false;
    for (int attempt = 0; attempt < 3 && !arrived; ++attempt) {
        type("ctrl");
        arrived = QTest::qWaitFor([&] { return controls.count() > 0; }, 2000);
    }
    ASSERT_TRUE(arrived) << "ctrl, typed three times, never reached the window";
    EXPECT_TRUE(model->isRecording());
    EXPECT_TRUE(model->validationMessage().isEmpty());
    // A key that another window took is typed again.
    bool recorded = false;
    for (int attempt = 0; attempt < 3 && !recorded; ++attempt) {
        type("ctrl+shift+k");
        recorded = QTest::qWaitFor([&] { return !model->isRecording(); }, 2000);
    }
    ASSERT_TRUE(recorded) << "ctrl+shift+k, typed three times, never reached the recorder";
    EXPECT_EQ(store_.pauseResumeShortcut(), (KeyboardShortcut{40, 0x120000}));
    // And told the keys recorded, as the button now names them.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return notice->property("words").toString() == harness.find("recordButton")->property("text").toString();
    })) << notice->property("words").toString().toStdString();
    EXPECT_TRUE(harness.find("recordButton")->property("description").toString().isEmpty());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

} // namespace
