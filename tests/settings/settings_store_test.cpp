// The settings store: start-up from the user defaults, the application-level
// settings and their keys, notification on every write, the colour pickers,
// the per-display switches and the snapshot each change hands the engine.

#include "settings/StoreFixture.h"

#include "platform/AtomicFile.h"
#include "support/CapturedStandardError.h"

#include <QMetaProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

namespace halcyonite::testing {
namespace {

using SettingsStoreTest = StoreFixture;

TEST_F(SettingsStoreTest, firstStartWritesTheApplicationKeysAndThePayloadButNoTheme)
{
    // The fixture starts without a settings file, so these are the values the store gives itself
    // when no key is there.
    SettingsStore& s = launch();
    EXPECT_TRUE(s.launchAtLogin());
    EXPECT_TRUE(s.showTaskbarButton());
    EXPECT_TRUE(s.showTrayIcon());
    EXPECT_TRUE(s.showPopularThemeBadges());
    EXPECT_FALSE(s.weatherPopularBadgeDismissed());
    EXPECT_EQ(s.taskbarIconStyle(), TaskbarIconStyle::light);
    EXPECT_EQ(s.uiAppearanceMode(), UIAppearanceMode::dark);
    EXPECT_EQ(s.pauseResumeShortcut(), KeyboardShortcut::defaultPauseResume());
    EXPECT_EQ(s.frameRateLimit(), FrameRateLimit::fps48);
    EXPECT_EQ(s.theme(), Theme::contour);
    EXPECT_TRUE(s.isEnabled());

    // What another program finds in the file: each key with its kind.
    const std::string keys = readDefaultsWithPython(
        "for k in sorted(plist):\n"
        "    print(k, type(plist[k]).__name__, plist[k] if not isinstance(plist[k], bytes) else '')\n");
    // selected_theme_raw_value is missing from the list on purpose: the theme key is first written
    // by a theme selection. Byte values are printed as an empty text, which leaves the blank at
    // the end of those two lines.
    EXPECT_EQ(keys,
              "dock_icon_style str light\n"
              "frame_rate_limit str fps48\n"
              "launch_at_login_enabled bool True\n"
              "pause_resume_shortcut_v1 bytes \n"
              "runtime_scene_payload_v1 bytes \n"
              "show_dock_icon_enabled bool True\n"
              "show_menu_bar_icon_enabled bool True\n"
              "show_popular_theme_badges bool True\n"
              "ui_appearance_mode str dark\n"
              "weather_popular_badge_dismissed bool False\n");
    // The shortcut is JSON text inside a data value, so Python has to decode it a second time
    // after reading the property list.
    EXPECT_EQ(readDefaultsWithPython("print(json.loads(plist['pause_resume_shortcut_v1']), end='')"),
              "{'keyCode': 35, 'modifiers': 1703936}");
}

// A settings file that cannot be read is lost, not missing: launch at login
// follows what the desktop has (the login entry there or not) instead of
// the first start's "on", and the key is written so.
TEST_F(SettingsStoreTest, anUnreadableSettingsFileLeavesLaunchAtLoginAsTheDesktopHasIt)
{
    // Both answers are needed. With true alone the result could not be told from the first start's
    // default, which is also on.
    for (const bool registered : {false, true}) {
        SCOPED_TRACE(registered);
        quit();
        std::filesystem::create_directories(defaultsFile().parent_path());
        {
            // The text opens with the mark of a binary property list but has no valid body. The
            // inner block closes the stream, so the bytes are in the file before launch() reads
            // it.
            std::ofstream garbage(defaultsFile(), std::ios::binary | std::ios::trunc);
            garbage << "bplist00 this is no property list";
        }
        int asked = 0;
        SettingsStoreServices services;
        services.launchAtLoginRegistered = [&asked, registered] {
            ++asked;
            return registered;
        };
        SettingsStore& s = launch(std::move(services));
        // Makes sure the file really counted as unreadable; otherwise the store would take the
        // ordinary path and the checks below would test something else.
        ASSERT_TRUE(defaults().startedFromUnreadableFile());
        EXPECT_EQ(s.launchAtLogin(), registered);
        EXPECT_EQ(defaults().value("launch_at_login_enabled"), platform::PropertyList(registered));
        // Start-up asks the desktop a single time and uses that answer for both the setting and
        // the key.
        EXPECT_EQ(asked, 1);
    }
    // A readable file, or none, never asks the desktop.
    int asked = 0;
    SettingsStoreServices services;
    services.launchAtLoginRegistered = [&asked] {
        ++asked;
        return false;
    };
    // The loop ended with true written to a now readable file. The service would answer false, so
    // a store that asked it anyway would show in the counter, and one that believed it in the
    // value.
    EXPECT_TRUE(relaunch(std::move(services)).launchAtLogin());
    EXPECT_EQ(asked, 0);
}

// What a stored value gives and what the key holds afterwards.
struct StoredKeyCase {
    const char* name;
    // Fills the still empty defaults before the store starts. The two checks then run in field
    // order: first what the store reports, then what the key holds after start-up.
    std::function<void(platform::SettingsFile&)> seed;
    std::function<void(const SettingsStore&)> expectStore;
    std::function<void(const platform::SettingsFile&)> expectKeys;
};

TEST_F(SettingsStoreTest, storedApplicationKeysAreReadAndUnusableOnesRewritten)
{
    using UD = platform::SettingsFile;
    const std::vector<StoredKeyCase> cases{
        {"both icons stored off: the Dock icon comes back",
         [](UD& d) {
             // With both icons off there would be no way left to reach the application, so
             // start-up does not accept the pair. It turns the taskbar button back on and leaves
             // the tray icon off.
             d.setBool("show_dock_icon_enabled", false);
             d.setBool("show_menu_bar_icon_enabled", false);
         },
         [](const SettingsStore& s) {
             EXPECT_TRUE(s.showTaskbarButton());
             EXPECT_FALSE(s.showTrayIcon());
         },
         [](const UD& d) {
             // The repair is written back to the file as well, so the next start does not find the
             // same pair again.
             EXPECT_EQ(d.value("show_dock_icon_enabled"), platform::PropertyList(true));
             EXPECT_EQ(d.value("show_menu_bar_icon_enabled"), platform::PropertyList(false));
         }},
        {"a stored false is a value",
         [](UD& d) {
             // The first two settings are on by default and the third is off, so each stored value
             // here is the opposite of the default. A false mistaken for a missing key would come
             // back as true.
             d.setBool("launch_at_login_enabled", false);
             d.setBool("show_popular_theme_badges", false);
             d.setBool("weather_popular_badge_dismissed", true);
         },
         [](const SettingsStore& s) {
             EXPECT_FALSE(s.launchAtLogin());
             EXPECT_FALSE(s.showPopularThemeBadges());
             EXPECT_TRUE(s.weatherPopularBadgeDismissed());
         },
         [](const UD& d) { EXPECT_EQ(d.value("launch_at_login_enabled"), platform::PropertyList(false)); }},
        {"a text under a Bool key reads as the platform reads it and is written back as a Bool",
         [](UD& d) { d.setString("launch_at_login_enabled", "NO"); },
         [](const SettingsStore& s) { EXPECT_FALSE(s.launchAtLogin()); },
         [](const UD& d) { EXPECT_EQ(d.value("launch_at_login_enabled"), platform::PropertyList(false)); }},
        {"a style differing in letter case is no style", [](UD& d) { d.setString("dock_icon_style", "Classic"); },
         [](const SettingsStore& s) { EXPECT_EQ(s.taskbarIconStyle(), TaskbarIconStyle::light); },
         [](const UD& d) { EXPECT_EQ(d.stringValue("dock_icon_style"), "light"); }},
        {"a stored style and appearance are kept",
         [](UD& d) {
             d.setString("dock_icon_style", "classic");
             d.setString("ui_appearance_mode", "light");
         },
         [](const SettingsStore& s) {
             EXPECT_EQ(s.taskbarIconStyle(), TaskbarIconStyle::classic);
             EXPECT_EQ(s.uiAppearanceMode(), UIAppearanceMode::light);
         },
         [](const UD& d) { EXPECT_EQ(d.stringValue("ui_appearance_mode"), "light"); }},
        {"an unknown frame-rate text gives fps48", [](UD& d) { d.setString("frame_rate_limit", "fps120"); },
         [](const SettingsStore& s) { EXPECT_EQ(s.frameRateLimit(), FrameRateLimit::fps48); },
         [](const UD& d) { EXPECT_EQ(d.stringValue("frame_rate_limit"), "fps48"); }},
        {"a stored limit is kept and reaches the snapshot", [](UD& d) { d.setString("frame_rate_limit", "unlimited"); },
         [](const SettingsStore& s) {
             // The limit is checked in the snapshot too, because that is where the engine reads
             // it; start-up has to build the snapshot after reading the key.
             EXPECT_EQ(s.frameRateLimit(), FrameRateLimit::unlimited);
             EXPECT_EQ(s.latestSnapshot()->frameRateLimit, FrameRateLimit::unlimited);
         },
         [](const UD& d) { EXPECT_EQ(d.stringValue("frame_rate_limit"), "unlimited"); }},
        {"undecodable shortcut data gives the default, rewritten as JSON",
         [](UD& d) {
             // Three bytes of a cut-off JSON object: the value has the right kind, data, but
             // cannot be parsed.
             d.setData("pause_resume_shortcut_v1", {'{', '"', 'k'});
         },
         [](const SettingsStore& s) { EXPECT_EQ(s.pauseResumeShortcut(), KeyboardShortcut::defaultPauseResume()); },
         [](const UD& d) {
             const auto data = d.dataValue("pause_resume_shortcut_v1");
             ASSERT_TRUE(data);
             // The exact text matters, since the payload keys are read by other programs too: no
             // blanks, and keyCode before modifiers.
             EXPECT_EQ(std::string(data->begin(), data->end()), R"({"keyCode":35,"modifiers":1703936})");
         }},
        {"a stored shortcut is kept",
         [](UD& d) {
             const std::string json = R"({"keyCode":49,"modifiers":262144})";
             d.setData("pause_resume_shortcut_v1", {json.begin(), json.end()});
         },
         [](const SettingsStore& s) {
             // 262144 is 2 to the power of 18 and equals controlBit, so the stored number comes
             // back as the named modifier.
             EXPECT_EQ(s.pauseResumeShortcut(), (KeyboardShortcut{49, KeyboardShortcut::controlBit}));
         },
         [](const UD&) {}},
    };
    for (const StoredKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own first start. The previous store is ended and its file removed
        // before seeding, or keys written by the case before would stand beside the seeded one.
        quit();
        ASSERT_NO_THROW(std::filesystem::remove(defaultsFile()));
        c.seed(defaults());
        c.expectStore(launch());
        // Reads the defaults after launch(), so it sees what start-up wrote back and not just what
        // was seeded.
        c.expectKeys(defaults());
    }
}

// A stored value replaced by its default is said once in the log, with its
// key and what was wrong, never with the value itself.
TEST_F(SettingsStoreTest, anUnusableStoredValueIsLoggedWithItsKeyButNotItsValue)
{
    using UD = platform::SettingsFile;
    // A text that is no valid value for any of the keys below and does not occur in the messages,
    // so finding it in the log can only mean that a value leaked.
    const std::string secret = "private-words";
    struct Case {
        const char* key;
        std::function<void(UD&)> seed;
        const char* problem; // empty: usable, nothing is said
    };
    const std::vector<Case> cases{
        {"launch_at_login_enabled",
         [&](UD& d) {
             // Stored as data because a text under a Bool key may still be readable: the next case
             // stores "NO", which counts as false and must log nothing.
             d.setData("launch_at_login_enabled", {secret.begin(), secret.end()});
         },
         "is not a Boolean"},
        {"launch_at_login_enabled", [](UD& d) { d.setString("launch_at_login_enabled", "NO"); }, ""},
        {"dock_icon_style", [&](UD& d) { d.setString("dock_icon_style", secret); }, "is not one of the known styles"},
        {"ui_appearance_mode", [&](UD& d) { d.setString("ui_appearance_mode", secret); },
         "is not one of the known modes"},
        {"frame_rate_limit", [&](UD& d) { d.setString("frame_rate_limit", secret); }, "is not one of the known limits"},
        {"pause_resume_shortcut_v1", [&](UD& d) { d.setString("pause_resume_shortcut_v1", secret); }, "is not data"},
        {"pause_resume_shortcut_v1",
         [&](UD& d) {
             // The same words as in the case before, now of the right kind. The message changes
             // from "is not data" to "cannot be read", so the log tells a wrong kind from wrong
             // content.
             d.setData("pause_resume_shortcut_v1", {secret.begin(), secret.end()});
         },
         "cannot be read"},
        {"selected_theme_raw_value", [&](UD& d) { d.setString("selected_theme_raw_value", secret); },
         "is not one of the known themes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.problem);
        quit();
        ASSERT_NO_THROW(std::filesystem::remove(defaultsFile()));
        c.seed(defaults());
        // Starts after the seeding, so what is captured comes from the launch alone.
        test::CapturedStandardError log;
        launch();
        const std::string lines = log.finish();
        // Builds the wording to look for, for example "setting dock_icon_style is not one of the
        // known styles".
        const std::string expected = std::string("setting ") + c.key + " " + c.problem;
        if (std::string(c.problem).empty()) {
            // For a usable value the key must not appear at all, which is stricter than the
            // absence of one particular message.
            EXPECT_EQ(lines.find(c.key), std::string::npos) << lines;
            continue;
        }
        const auto at = lines.find(expected);
        ASSERT_NE(at, std::string::npos) << lines;
        // Searching again from one character past the first hit finds a second copy if there is
        // one.
        EXPECT_EQ(lines.find(expected, at + 1), std::string::npos) << "said once: " << lines;
        EXPECT_EQ(lines.find(secret), std::string::npos) << lines;
    }
}

TEST_F(SettingsStoreTest, aMissingAppearanceFollowsTheDesktopAndIsWritten)
{
    // Dark is also what a first start gives in the fixture, so light is the case that proves the
    // service was asked.
    for (UIAppearanceMode desktop : {UIAppearanceMode::dark, UIAppearanceMode::light}) {
        quit();
        std::filesystem::remove(defaultsFile());
        SettingsStoreServices services;
        // The mode is captured by value, so the service does not depend on the loop variable.
        services.systemAppearance = [desktop] { return desktop; };
        EXPECT_EQ(launch(std::move(services)).uiAppearanceMode(), desktop);
        EXPECT_EQ(defaults().stringValue("ui_appearance_mode"), std::string(rawValue(desktop)));
    }
}

TEST_F(SettingsStoreTest, oneOfTheTwoIconsStaysOn)
{
    SettingsStore& s = launch();
    // The store allows one icon to be off, never both. The steps go through both directions: each
    // time the last remaining icon is switched off, the other one comes on, and the key of the
    // other changes with it.
    s.setShowTrayIcon(false);
    EXPECT_TRUE(s.showTaskbarButton()) << "switching one off while the other is on changes nothing else";
    s.setShowTaskbarButton(false);
    EXPECT_TRUE(s.showTrayIcon()) << "the Dock icon off with the menu-bar icon off turns that on";
    EXPECT_FALSE(s.showTaskbarButton());
    EXPECT_EQ(defaults().boolValue("show_menu_bar_icon_enabled"), true);
    // Now the tray icon is the last one showing. Switching it off must bring the taskbar button
    // back, the mirror image of the step above.
    s.setShowTrayIcon(false);
    EXPECT_TRUE(s.showTaskbarButton());
    EXPECT_FALSE(s.showTrayIcon());
    EXPECT_EQ(defaults().boolValue("show_dock_icon_enabled"), true);
    EXPECT_EQ(defaults().boolValue("show_menu_bar_icon_enabled"), false);
}

TEST_F(SettingsStoreTest, aWriteOfTheSameValueStillNotifiesAndRunsItsObserver)
{
    SettingsStore& s = launch();
    QSignalSpy styleChanged(&s, &SettingsStore::taskbarIconStyleChanged);
    QSignalSpy contourChanged(&s, &SettingsStore::contourChanged);
    QSignalSpy rebuilt(&s, &SettingsStore::snapshotRebuilt);

    // The key is removed first, so that finding it afterwards proves a new write. Without this,
    // the value from start-up would still be there and the check would pass either way.
    defaults().remove("dock_icon_style");
    s.setTaskbarIconStyle(s.taskbarIconStyle());
    EXPECT_EQ(styleChanged.count(), 1);
    EXPECT_EQ(defaults().stringValue("dock_icon_style"), "light") << "the observer wrote the key again";

    // The record is written back unchanged, and it still signals once and rebuilds the snapshot
    // once. A caller that wants no notification therefore has to compare before it sets.
    s.setContour(s.contour());
    EXPECT_EQ(contourChanged.count(), 1);
    EXPECT_EQ(rebuilt.count(), 1);
}

TEST_F(SettingsStoreTest, applicationSettingsAreWrittenAtOnceAndKeptOverARestart)
{
    SettingsStore& s = launch();
    // Each value differs from what a first start gives, so a setting lost in the restart would
    // show up as its default.
    s.setLaunchAtLogin(false);
    s.setTaskbarIconStyle(TaskbarIconStyle::classic);
    s.setUiAppearanceMode(UIAppearanceMode::light);
    s.setShowPopularThemeBadges(false);
    s.setWeatherPopularBadgeDismissed(true);
    s.setPauseResumeShortcut({12, KeyboardShortcut::commandBit});
    s.setFrameRateLimit(FrameRateLimit::fps60);
    // In memory at once, before any file write.
    EXPECT_EQ(defaults().stringValue("frame_rate_limit"), "fps60");
    // Read straight from the defaults object without waiting for a flush, and a false, so a
    // missing key could not be taken for it.
    EXPECT_EQ(defaults().boolValue("launch_at_login_enabled"), false);

    SettingsStore& again = relaunch();
    EXPECT_FALSE(again.launchAtLogin());
    EXPECT_EQ(again.taskbarIconStyle(), TaskbarIconStyle::classic);
    EXPECT_EQ(again.uiAppearanceMode(), UIAppearanceMode::light);
    EXPECT_FALSE(again.showPopularThemeBadges());
    EXPECT_TRUE(again.weatherPopularBadgeDismissed());
    EXPECT_EQ(again.pauseResumeShortcut(), (KeyboardShortcut{12, KeyboardShortcut::commandBit}));
    EXPECT_EQ(again.frameRateLimit(), FrameRateLimit::fps60);
    // Not kept between runs.
    EXPECT_TRUE(again.isEnabled());
    // Display switches live as long as the run. After a restart the map is empty until the engine
    // reports its displays again.
    EXPECT_TRUE(again.displayToggles().empty());
}

// Counts the file writes of a user-defaults object and notes their threads.
struct CountingWriter {
    // The writer may run on the flush thread while the test reads, so both fields below are
    // touched under this lock.
    std::mutex mutex;
    int writes = 0;
    std::vector<std::thread::id> threads;

    // The returned writer captures this. The counter must therefore outlive the SettingsFile built
    // with these options, which is why the tests declare it first.
    platform::SettingsFile::Options options(std::chrono::milliseconds flushDelay)
    {
        platform::SettingsFile::Options o;
        o.flushDelay = flushDelay;
        o.writer = [this](const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
            {
                // The lock covers the bookkeeping and is released before the real file write, so
                // count() does not wait for the disk.
                std::lock_guard guard(mutex);
                ++writes;
                threads.push_back(std::this_thread::get_id());
            }
            // The real write still happens and its result is passed on, so the SettingsFile
            // behaves as it would without the counter.
            return platform::writeFileAtomically(path, bytes);
        };
        return o;
    }
    // Takes the lock itself, so it must not be called while the caller holds the mutex, which
    // cannot be locked twice by one thread.
    int count()
    {
        std::lock_guard guard(mutex);
        return writes;
    }
};

// A missing payload and one the strict decoder refuses both give nullopt. The bytes stay in data
// until decoding is done, and the payload is returned by value.
std::optional<ScenePayload> storedPayload(const platform::SettingsFile& defaults)
{
    const auto data = defaults.dataValue("runtime_scene_payload_v1");
    if (!data)
        return std::nullopt;
    auto payload = decodeScenePayload(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    if (!payload)
        return std::nullopt;
    return *payload;
}

TEST_F(SettingsStoreTest, aSliderDragIsKeptInMemoryAtOnceAndWrittenToDiskOnce)
{
    CountingWriter counter;
    // A flush delay no test outlasts: only synchronize() writes the file.
    platform::SettingsFile counting(defaultsFile(), counter.options(std::chrono::hours(1)));
    // This test builds its own store instead of using launch(), because the writer can only be set
    // when the SettingsFile is made. The store comes last, so it is gone before the settings it
    // writes to.
    SettingsStore s(counting);
    EXPECT_EQ(counter.count(), 0) << "start-up writes nothing to disk by itself";

    ContourParameters contour = s.contour();
    // Stands for a drag from 0.3 to 0.89 in steps of 0.01. The payload is read back after each
    // step, so memory must follow every one and not just the last.
    for (int step = 0; step < 60; ++step) {
        contour.lineDensity = 0.3f + 0.01f * float(step);
        s.setContour(contour);
        const auto payload = storedPayload(counting);
        ASSERT_TRUE(payload);
        // An exact comparison is right although most of these values have no exact binary form:
        // the float is written to JSON and must come back as the same float.
        EXPECT_EQ(payload->numbers.at("contourLineDensity"), contour.lineDensity) << "reads see each step at once";
    }
    EXPECT_EQ(counter.count(), 0) << "no change waits for the disk";
    // Forces the pending write now and reports whether it worked. The sixty changes have gathered
    // in memory, so one write carries the last state.
    EXPECT_TRUE(counting.synchronize());
    EXPECT_EQ(counter.count(), 1) << "sixty changes, one file write";
}

TEST_F(SettingsStoreTest, theFileIsWrittenOffTheMainThreadShortlyAfterAChange)
{
    CountingWriter counter;
    platform::SettingsFile counting(defaultsFile(), counter.options(std::chrono::milliseconds(20)));
    SettingsStore s(counting);
    s.setFrameRateLimit(FrameRateLimit::fps30);
    // Waits up to ten seconds in steps of ten milliseconds and leaves at the first write, so a
    // slow machine has time and a quick one loses none.
    for (int waited = 0; counter.count() == 0 && waited < 10000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(counter.count(), 0);
    // Another flush may still be adding to the list while it is read. As the last object declared,
    // the guard is released before the store and the settings file are destroyed, so a write at
    // that point can take the lock.
    std::lock_guard guard(counter.mutex);
    EXPECT_NE(counter.threads.front(), std::this_thread::get_id());
}

TEST_F(SettingsStoreTest, colourPickersFeedTheirRecordsAndStayOutOfTheSnapshot)
{
    SettingsStore& s = launch();
    s.setNetColor({0.1f, 0.2f, 0.3f});
    s.setGardenVaseColor({0.4f, 0.5f, 0.6f});
    s.setMagneticFilamentColor({0.7f, 0.8f, 0.9f});
    const auto snapshot = s.latestSnapshot();
    EXPECT_EQ(snapshot->net.color, (RGBColor{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(snapshot->garden.vaseColor, (RGBColor{0.4f, 0.5f, 0.6f}));
    // The picker sets three components while the record has four; the alpha is filled in as 1.
    EXPECT_EQ(snapshot->magnetic.filamentColor, (RGBAColor{0.7f, 0.8f, 0.9f, 1.0f}));

    // A colour from a colour well: an invalid one has no sRGB form and is white.
    s.setTintColor(QColor());
    // White is the value for a colour that cannot be converted, so an invalid pick does not leave
    // the previous tint standing.
    EXPECT_EQ(s.latestSnapshot()->tint, (RGBColor{1.0f, 1.0f, 1.0f}));
    s.setTintColor(QColor::fromHsvF(0.0f, 1.0f, 1.0f));
    // Hue 0 at full saturation and value is pure red, so the colour is converted from HSV and its
    // raw components are not copied.
    EXPECT_EQ(s.latestSnapshot()->tint, (RGBColor{1.0f, 0.0f, 0.0f}));
    s.setNetQColor(QColor(255, 0, 255));
    EXPECT_EQ(s.net().color, (RGBColor{1.0f, 0.0f, 1.0f}));
    // The bytes 0 and 255 map to exactly 0 and 1, so the way back to a QColor is exact as well.
    EXPECT_EQ(s.netQColor(), QColor(255, 0, 255));
}

TEST_F(SettingsStoreTest, withoutAPayloadTheRecordsStartFromTheStartupColours)
{
    SettingsStore& s = launch();
    // The three records differ at start-up: the vase takes the picker's colour, while net and
    // magnetic keep the colours their own records start with.
    EXPECT_EQ(s.garden().vaseColor, (RGBColor{0.97f, 0.82f, 0.62f})) << "copied from the picker at start-up";
    EXPECT_EQ(s.net().color, NetParameters{}.color);
    EXPECT_EQ(s.magnetic().filamentColor, MagneticParameters{}.filamentColor);
}

TEST_F(SettingsStoreTest, snapshotCarriesWhatTheEngineDrawsWithAndNothingElse)
{
    bool reduceMotion = false;
    SettingsStoreServices services;
    // Captured by reference, so changing the local variable later stands for the user changing the
    // desktop setting while the store runs.
    services.reduceMotion = [&] { return reduceMotion; };
    SettingsStore& s = launch(std::move(services));

    s.setIsEnabled(false);
    s.setMasterIntensity(0.1);
    s.setAutoPilotSpeed(0.3);
    auto snapshot = s.latestSnapshot();
    EXPECT_FALSE(snapshot->isEnabled);
    // The control was set as the double 0.1 and reaches the engine as the nearest float, so the
    // comparison is with 0.1f.
    EXPECT_EQ(snapshot->masterIntensity, 0.1f);
    EXPECT_EQ(snapshot->autoPilotSpeed, 0.3f);

    // Reduce motion is read when a snapshot is built, not watched.
    reduceMotion = true;
    EXPECT_FALSE(s.latestSnapshot()->reduceMotionEnabled);
    // This write rebuilds the snapshot, and only then is the new answer picked up. Until some such
    // change is made, the engine keeps the old value.
    s.setIsEnabled(true);
    EXPECT_TRUE(s.latestSnapshot()->reduceMotionEnabled);

    // Writes that are not in the snapshot leave it as it is.
    snapshot = s.latestSnapshot();
    s.setActiveDisplayIDs({1, 2});
    s.setWeatherLiveStatusText(QStringLiteral("x"));
    s.setWeatherLiveLastUpdatedAt(QDateTime::currentDateTimeUtc());
    s.setLaunchAtLogin(false);
    s.setPauseHotkeyStatusMessage(QStringLiteral("taken"));
    // Five writes in a row, none of which may replace the snapshot: the reported displays, the
    // live status text and time, launch at login and the hotkey message are not drawn with.
    EXPECT_EQ(s.latestSnapshot(), snapshot);

    // A snapshot handed out never changes.
    const float before = snapshot->contour.lineDensity;
    ContourParameters contour = s.contour();
    contour.lineDensity = before + 1.0f;
    s.setContour(contour);
    // A change builds a new snapshot beside the old one. A reader that still holds the earlier one
    // keeps a consistent picture, without a lock on the store.
    EXPECT_EQ(snapshot->contour.lineDensity, before);
    EXPECT_EQ(s.latestSnapshot()->contour.lineDensity, before + 1.0f);
}

TEST_F(SettingsStoreTest, frameRateLimitIsStoredByRawValue)
{
    SettingsStore& s = launch();
    // Goes through all the limits, so a new one is covered as soon as allCases lists it, both in
    // the stored text and in the snapshot.
    for (FrameRateLimit limit : allCases<FrameRateLimit>()) {
        s.setFrameRateLimit(limit);
        EXPECT_EQ(defaults().stringValue("frame_rate_limit"), std::string(rawValue(limit)));
        EXPECT_EQ(s.latestSnapshot()->frameRateLimit, limit);
    }
}

// --- Per-display enablement ---

TEST_F(SettingsStoreTest, displaysReportedByTheEngineStartSwitchedOnAndKeepTheirSwitch)
{
    SettingsStore& s = launch();
    QSignalSpy rebuilt(&s, &SettingsStore::snapshotRebuilt);
    QSignalSpy activeChanged(&s, &SettingsStore::activeDisplayIDsChanged);
    QSignalSpy togglesChanged(&s, &SettingsStore::displayTogglesChanged);

    s.updateActiveDisplays({1, 2});
    // Newly reported displays enter the map as switched on, and that change of the map causes the
    // single rebuild counted below.
    EXPECT_EQ(s.displayToggles(), (DisplayToggles{{1, true}, {2, true}}));
    EXPECT_EQ(s.activeDisplayIDs(), (DisplayIdSet{1, 2}));
    EXPECT_EQ(rebuilt.count(), 1);

    s.updateActiveDisplays({1, 2});
    EXPECT_EQ(activeChanged.count(), 2) << "the report is published every time";
    // The second report brings no new display, so the switches stay unwritten and the snapshot is
    // not rebuilt, even though the report itself is signalled again.
    EXPECT_EQ(togglesChanged.count(), 1) << "nothing new: the switches are not written";
    EXPECT_EQ(rebuilt.count(), 1);

    s.setDisplayEnabled(false, 2);
    // Display 2 disappears from the report and comes back. Its entry stays in the map meanwhile,
    // so it is not taken for a new display and switched on again.
    s.updateActiveDisplays({1});
    s.updateActiveDisplays({1, 2});
    EXPECT_FALSE(s.isDisplayEnabled(2)) << "a display that returns finds its switch";
    EXPECT_EQ(s.latestSnapshot()->displayEnabled, (DisplayToggles{{1, true}, {2, false}}));

    // Counted anew here, because switching display 2 has rebuilt the snapshot since the last
    // check.
    const int before = rebuilt.count();
    s.setDisplayEnabled(false, 7);
    EXPECT_TRUE(s.isDisplayEnabled(7)) << "a display never reported is not switched";
    // A display without an entry reads as enabled, so the true above is not a stored switch; the
    // map confirms that nothing was added.
    EXPECT_FALSE(s.displayToggles().contains(7));
    EXPECT_EQ(rebuilt.count(), before);

    s.setDisplayEnabled(false, 1);
    EXPECT_EQ(s.latestSnapshot()->displayEnabled, (DisplayToggles{{1, false}, {2, false}}))
        << "every display may be off";
}

// --- Theme switching and each theme's controls ---

TEST_F(SettingsStoreTest, aThemeSeenForTheFirstTimeShowsItsOwnDefaults)
{
    SettingsStore& s = launch();
    s.setTheme(Theme::tide);
    // Defaults are floats widened to double. The ones with no exact float form need the cast,
    // while 2.5 below is exact and can be written plainly.
    EXPECT_EQ(s.masterIntensity(), double(0.92f));
    EXPECT_EQ(s.lineBrightness(), double(0.3f));
    EXPECT_EQ(s.tint(), RGBColor::fromBytes(58, 136, 254));
    EXPECT_TRUE(s.autoPilotEnabled());
    EXPECT_EQ(s.autoPilotSpeed(), 2.5);
    EXPECT_EQ(defaults().stringValue("selected_theme_raw_value"), "tide");

    s.setTheme(Theme::neon);
    EXPECT_EQ(s.autoPilotSpeed(), double(1.2f)) << "the float nearest 1.2, widened";
}

TEST_F(SettingsStoreTest, eachThemeRemembersItsControlsUntilTheUserReturns)
{
    SettingsStore& s = launch();
    s.setTheme(Theme::neon);
    // The numbers chosen here and below are exact as floats, so they come back from the theme's
    // float memory unchanged and can be compared without a cast.
    s.setLineBrightness(1.0);
    s.setAutoPilotSpeed(2.0);
    s.setTint({0.5f, 0.25f, 0.125f});
    s.setTheme(Theme::space);
    // Space has no memory yet, so it shows its own defaults and not the values just set for neon.
    EXPECT_EQ(s.lineBrightness(), double(1.45f));
    EXPECT_EQ(s.autoPilotSpeed(), 0.5);
    s.setTheme(Theme::neon);
    EXPECT_EQ(s.lineBrightness(), 1.0);
    EXPECT_EQ(s.autoPilotSpeed(), 2.0);
    EXPECT_EQ(s.tint(), (RGBColor{0.5f, 0.25f, 0.125f}));
}

TEST_F(SettingsStoreTest, theAutopilotCannotBeSwitchedOffWhereTheThemeNeedsIt)
{
    SettingsStore& s = launch();
    for (Theme forced : {Theme::tide, Theme::neon, Theme::math, Theme::helix}) {
        s.setTheme(forced);
        // The call is accepted but has no effect. The live setting, the theme's memory and the
        // snapshot are each checked, since a false left in one of them would come back at the next
        // switch.
        s.setAutoPilotEnabled(false);
        EXPECT_TRUE(s.autoPilotEnabled()) << rawValue(forced);
        EXPECT_TRUE(s.rememberedAutoPilotEnabled(forced)) << rawValue(forced);
        EXPECT_TRUE(s.latestSnapshot()->autoPilotEnabled);
    }
    s.setTheme(Theme::smoke);
    s.setAutoPilotEnabled(false);
    // Leaving for contour and returning reloads smoke from its memory, so the false must have been
    // remembered and not just be left over from the call.
    s.setTheme(Theme::contour);
    s.setTheme(Theme::smoke);
    EXPECT_FALSE(s.autoPilotEnabled()) << "smoke's autopilot may be off and stays off";
}

TEST_F(SettingsStoreTest, selectingTheCurrentThemeKeepsItsControlsAndStoresItAgain)
{
    SettingsStore& s = launch();
    s.setTheme(Theme::glyphs);
    EXPECT_EQ(defaults().stringValue("selected_theme_raw_value"), "glyphs");
    s.setMasterIntensity(0.77);
    s.setAutoPilotEnabled(true);
    // With the key gone, selecting the same theme again must write it, although the theme itself
    // does not change.
    defaults().remove("selected_theme_raw_value");
    s.setTheme(Theme::glyphs);
    // Selecting the current theme saves its controls and loads them again. On the way 0.77 passes
    // through a float and becomes about 0.76999998.
    EXPECT_EQ(s.masterIntensity(), double(0.77f)) << "kept, at the precision it is remembered with";
    EXPECT_TRUE(s.autoPilotEnabled());
    EXPECT_EQ(defaults().stringValue("selected_theme_raw_value"), "glyphs");
}

TEST_F(SettingsStoreTest, withoutAPayloadTheSavedThemeIsSelectedAtStartUp)
{
    // Set before the launch, because start-up is when the saved theme is read. No payload exists
    // yet, and one would take precedence.
    defaults().setString("selected_theme_raw_value", "smoke");
    SettingsStore& s = launch();
    EXPECT_EQ(s.theme(), Theme::smoke);
    EXPECT_TRUE(s.autoPilotEnabled());
    EXPECT_EQ(s.autoPilotSpeed(), double(0.6f));
    EXPECT_EQ(s.lineBrightness(), double(1.35f));

    // The first launch has stored a payload that names smoke. Without removing the file, it would
    // be restored and the misspelt key below would not be read.
    quit();
    std::filesystem::remove(defaultsFile());
    defaults().setString("selected_theme_raw_value", "Smoke");
    EXPECT_EQ(launch().theme(), Theme::contour) << "a text naming no theme leaves contour";
}

// --- The QML face ---

TEST_F(SettingsStoreTest, everySettingIsAPropertyThatNotifiesOnEveryWrite)
{
    SettingsStore& s = launch();
    const QMetaObject* meta = s.metaObject();
    int published = 0;
    // Starting at propertyOffset() leaves out what QObject itself declares, so the loop and the
    // count cover the store's own properties.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        SCOPED_TRACE(property.name());
        EXPECT_TRUE(property.hasNotifySignal());
        EXPECT_TRUE(property.isWritable());
        // Writing back what was read notifies once, through the typed setter.
        QSignalSpy notified(&s, property.notifySignal());
        // A property's type must be one QVariant can carry. An invalid value would make the write
        // below meaningless, hence the ASSERT.
        const QVariant value = property.read(&s);
        ASSERT_TRUE(value.isValid());
        EXPECT_TRUE(property.write(&s, value));
        EXPECT_GE(notified.count(), 1);
        ++published;
    }
    // The number is fixed on purpose: adding or removing a property fails here until it is
    // changed, and a setting without a property is noticed.
    EXPECT_EQ(published, 47) << "one property per published setting";
}

TEST_F(SettingsStoreTest, aBindingWritesThroughTheSameObserversAsCode)
{
    SettingsStore& s = launch();
    // setProperty returns true only for a declared property that took the value. A mistyped name
    // would create a dynamic property and return false, so the return value is checked too.
    EXPECT_TRUE(s.setProperty("theme", QVariant::fromValue(Theme::tide)));
    EXPECT_EQ(s.theme(), Theme::tide);
    EXPECT_EQ(s.lineBrightness(), double(0.3f)) << "the theme's controls were loaded";
    EXPECT_EQ(defaults().stringValue("selected_theme_raw_value"), "tide");

    EXPECT_TRUE(s.setProperty("tint", QColor(0, 0, 255)));
    // The property takes a QColor while the store keeps float components: byte 255 becomes 1.0 on
    // the way in and 255 again on the way out. The theme's memory must follow, or the tint would
    // be lost at the next theme switch.
    EXPECT_EQ(s.rememberedControls(Theme::tide).tint, (RGBColor{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(s.property("tint").value<QColor>(), QColor(0, 0, 255));

    EXPECT_TRUE(s.setProperty("gardenVaseColor", QColor(255, 0, 0)));
    EXPECT_EQ(s.latestSnapshot()->garden.vaseColor, (RGBColor{1.0f, 0.0f, 0.0f}));

    ContourParameters contour = s.contour();
    contour.damping = 0.5f;
    // A whole record travels in one QVariant, so a binding changes one field by writing back a
    // changed copy. Tide is the current theme here, and the snapshot carries the contour record
    // all the same.
    EXPECT_TRUE(s.setProperty("contour", QVariant::fromValue(contour)));
    EXPECT_EQ(s.latestSnapshot()->contour.damping, 0.5f);
}

} // namespace
} // namespace halcyonite::testing
