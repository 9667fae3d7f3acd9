// Which writes run the change hook, how often, and in what order with the
// property notifications and the runtime-payload writes. Each case lists the
// events one action causes: a property name for its change notification,
// "hook" for a new snapshot, "persist" for a stored runtime payload.

#include "settings/SettingsStore.h"

#include "platform/SettingsFile.h"
#include "support/TempHome.h"

#include <QMetaMethod>
#include <QMetaProperty>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace change_hook_test {

// Records every notification of the store in order.
class EventLog : public QObject {
    Q_OBJECT
public:
    // Subscribes to every property the store's own class declares that has a notify signal.
    // Starting at propertyOffset() leaves out inherited ones such as QObject's objectName.
    // Whatever the store does before this constructor runs is not recorded.
    explicit EventLog(halcyonite::SettingsStore& store)
    {
        const QMetaObject* meta = store.metaObject();
        // The signals are known only at run time, so the slot is looked up by its signature text.
        // Renaming notified() without changing this string leaves an invalid method, and the
        // property connections then fail.
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("notified()"));
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (!property.hasNotifySignal())
                continue;
            // The key is the signal's method index, the same number senderSignalIndex() reports
            // later. Two properties sharing one signal would leave only the later name here.
            names_[property.notifySignalIndex()] = property.name();
            connect(&store, property.notifySignal(), this, slot);
        }
        // Both lambdas append to the vector that notified() also fills, so hooks, stored payloads
        // and property changes keep their order relative to one another.
        connect(&store, &halcyonite::SettingsStore::snapshotRebuilt, this, [this] { events.push_back("hook"); });
        connect(&store, &halcyonite::SettingsStore::runtimeStatePersisted, this,
                [this] { events.push_back("persist"); });
    }

    std::vector<std::string> events;

public slots:
    // senderSignalIndex() means something only while a signal is being delivered. Called directly,
    // it yields -1 and at() throws instead of logging a wrong name.
    void notified() { events.push_back(names_.at(senderSignalIndex())); }

private:
    std::map<int, std::string> names_;
};

} // namespace change_hook_test

namespace halcyonite {
namespace {

using change_hook_test::EventLog;
using Events = std::vector<std::string>;

// Takes the left list by value, so constants such as kept can be joined without being changed.
Events operator+(Events a, const Events& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// For example, four repeats of {"contour", "hook", "persist"} give twelve events; zero repeats
// give an empty list.
Events repeated(const Events& events, int times)
{
    Events all;
    for (int i = 0; i < times; ++i)
        all = all + events;
    return all;
}

// The usual end of a write: first the new snapshot, then the stored payload. It has to be defined
// above themeSwitch, which is built from it, because constants in one source file are initialised
// in order of definition.
const Events kept{"hook", "persist"};
// For a write that makes a new snapshot but stores no runtime payload.
const Events rebuiltOnly{"hook"};
// setTheme: the theme, the theme's controls (no hook while they are applied,
// the speed's hook after), the stored selection and the hook.
const Events themeSwitch =
    Events{"theme", "masterIntensity", "lineBrightness", "tint", "autoPilotEnabled", "autoPilotSpeed"} + kept + kept;

ScenePayload payloadOf(const SettingsStore& s, Theme theme)
{
    return s.captureScenePayload(theme);
}

// The log is attached between setUp and action, so expected lists the events of the action alone.
struct HookCase {
    const char* name;
    std::function<void(SettingsStore&)> setUp;
    std::function<void(SettingsStore&)> action;
    Events expected;
};

// The first case writes back the value it has just read and still expects a notification, so
// writing an equal value counts as a write.
TEST(ChangeHook, eachWriteRunsItsObserverAndTheHookInOrder)
{
    const auto nothing = [](SettingsStore&) {};
    const std::vector<HookCase> cases{
        {"a record field", nothing, [](SettingsStore& s) { s.setContour(s.contour()); }, Events{"contour"} + kept},
        {"a glyph item setting", nothing, [](SettingsStore& s) { s.setGlyphLetter(QStringLiteral("B")); },
         Events{"glyphLetter"} + kept},
        {"a shared control", nothing, [](SettingsStore& s) { s.setMasterIntensity(0.5); },
         Events{"masterIntensity"} + kept},
        {"a colour picker copies into its record", nothing,
         [](SettingsStore& s) {
             // Two properties change, but one hook and one persist follow: copying the colour into
             // the net record must not cause a run of its own.
             s.setNetColor({0.1f, 0.2f, 0.3f});
         },
         Events{"netColor", "net"} + kept},
        {"the wallpaper switch", nothing, [](SettingsStore& s) { s.setIsEnabled(false); }, Events{"isEnabled"} + kept},
        {"the frame-rate limit", nothing, [](SettingsStore& s) { s.setFrameRateLimit(FrameRateLimit::fps60); },
         Events{"frameRateLimit"} + kept},
        {"an application setting has no hook", nothing, [](SettingsStore& s) { s.setLaunchAtLogin(false); },
         Events{"launchAtLogin"}},
        {"the Dock icon off with the menu-bar icon off", [](SettingsStore& s) { s.setShowTrayIcon(false); },
         [](SettingsStore& s) { s.setShowTaskbarButton(false); }, Events{"showTaskbarButton", "showTrayIcon"}},
        {"the live status has no hook", nothing,
         [](SettingsStore& s) { s.setWeatherLiveStatusText(QStringLiteral("x")); }, Events{"weatherLiveStatusText"}},
        {"new displays", nothing,
         [](SettingsStore& s) {
             // A fresh store has no toggles for displays 5 and 6, so displayToggles changes along
             // with the list, and the hook runs.
             s.updateActiveDisplays({5, 6});
         },
         Events{"activeDisplayIDs", "displayToggles"} + kept},
        {"known displays",
         [](SettingsStore& s) {
             // With 5 and 6 already registered, narrowing the list to 6 adds no toggle, so only
             // the list is notified and the hook stays silent.
             s.updateActiveDisplays({5, 6});
         },
         [](SettingsStore& s) { s.updateActiveDisplays({6}); }, Events{"activeDisplayIDs"}},
        {"a theme switch", nothing, [](SettingsStore& s) { s.setTheme(Theme::tide); }, themeSwitch},
        {"the autopilot forced back on", [](SettingsStore& s) { s.setTheme(Theme::tide); },
         [](SettingsStore& s) { s.setAutoPilotEnabled(false); }, Events{"autoPilotEnabled", "autoPilotEnabled"} + kept},
        {"live sync switched on (no weather service)", nothing,
         [](SettingsStore& s) {
             // The record is edited as a copy and written back whole, so the store sees a single
             // write.
             WeatherParameters w = s.weather();
             w.liveSyncEnabled = true;
             s.setWeatherParameters(w);
         },
         Events{"weather", "weatherLiveStatusText"} + kept},
        {"a garden with its plants held still", [](SettingsStore& s) { s.setTheme(Theme::garden); },
         [](SettingsStore& s) {
             // The setup has already switched to the garden. With the plants held still, the write
             // must give a snapshot without a persist.
             GardenParameters g = s.garden();
             g.suppressPlantAnimations = true;
             s.setGarden(g);
         },
         Events{"garden"} + rebuiltOnly},
        // setTheme, the five shared keys, the four contour keys, the last hook.
        {"a contour scene", nothing, [](SettingsStore& s) { s.applyScenePayload(payloadOf(s, Theme::contour)); },
         themeSwitch + Events{"masterIntensity"} + kept + Events{"lineBrightness"} + kept + Events{"tint"} + kept
             + Events{"autoPilotEnabled"} + kept + Events{"autoPilotSpeed"} + kept
             + repeated(Events{"contour"} + kept, 4) + kept},
        {"a scene without a tint", nothing,
         [](SettingsStore& s) {
             // Without colours the tint and its hook and persist drop out, 36 events instead of
             // 39. The four contour writes remain, so they do not depend on the colour entries.
             ScenePayload p = payloadOf(s, Theme::contour);
             p.colors.clear();
             s.applyScenePayload(p);
         },
         themeSwitch + Events{"masterIntensity"} + kept + Events{"lineBrightness"} + kept + Events{"autoPilotEnabled"}
             + kept + Events{"autoPilotSpeed"} + kept + repeated(Events{"contour"} + kept, 4) + kept},
        {"a scene naming no theme", nothing,
         [](SettingsStore& s) {
             ScenePayload p = payloadOf(s, Theme::contour);
             // The raw value is "contour", so the capital letter makes the name unknown. The scene
             // must then be refused before its first write, leaving no events at all.
             p.themeRawValue = "Contour";
             s.applyScenePayload(p);
         },
         Events{}},
        // The reset writes the record, then the default controls (the
        // speed's hook), the default autopilot again, and the last hook.
        {"a reset", nothing, [](SettingsStore& s) { s.resetThemeToDefaults(); },
         Events{"contour"} + kept
             + Events{"masterIntensity", "lineBrightness", "tint", "autoPilotEnabled", "autoPilotSpeed"} + kept
             + Events{"autoPilotEnabled", "autoPilotSpeed"} + kept + kept},
    };

    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own home directory, so no stored setting carries over. It is declared
        // first and therefore destroyed last, after the store and its file.
        test::TempHome home;
        platform::SettingsFile defaults(std::filesystem::path(home.configHome().toStdString()) / "settings.plist");
        SettingsStore store(defaults);
        c.setUp(store);
        EventLog log(store);
        c.action(store);
        // Whole lists are compared, so an extra, missing or misplaced event fails the case.
        EXPECT_EQ(log.events, c.expected);
    }
}

// Applying this colour key causes two writes, first to the magnetic record and then through the
// colour picker, which writes the record again.
TEST(ChangeHook, theMagneticColourKeyWritesTheRecordThenThePicker)
{
    test::TempHome home;
    platform::SettingsFile defaults(std::filesystem::path(home.configHome().toStdString()) / "settings.plist");
    SettingsStore store(defaults);
    store.setTheme(Theme::magnetic);
    ScenePayload scene;
    scene.themeRawValue = "magnetic";
    // The alpha of 0.5 makes the last check meaningful: a stored alpha of 1 can then only come
    // from the picker step.
    scene.colors["magneticFilamentColor"] = {0.2f, 0.4f, 0.6f, 0.5f};
    EventLog log(store);
    store.applyScenePayload(scene);

    const Events pickerWrite = Events{"magnetic"} + kept + Events{"magneticFilamentColor", "magnetic"} + kept;
    // Searches for the seven events as one unbroken run, since the theme switch and the other
    // steps of applying a scene add events around them.
    const auto found = std::search(log.events.begin(), log.events.end(), pickerWrite.begin(), pickerWrite.end());
    EXPECT_NE(found, log.events.end());
    EXPECT_EQ(store.magnetic().filamentColor, (RGBAColor{0.2f, 0.4f, 0.6f, 1.0f})) << "the picker made it opaque";
}

} // namespace
} // namespace halcyonite

#include "change_hook_test.moc"
