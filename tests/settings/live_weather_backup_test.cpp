// The weather parameters saved when live sync took over outlive a restart:
// they are kept in the user defaults from switch-on to switch-off, so the
// user's own parameters come back even after the application restarted with
// live sync on (when the restored parameters are the live ones).

#include "settings/StoreFixture.h"

#include "settings/WeatherBackupCoding.h"

#include <gtest/gtest.h>

namespace halcyonite::testing {
namespace {

// Each test plays one or more application runs through launch, quit and relaunch, and looks at the
// saved copy from two sides: through the store's accessor and through Python reading the stored
// defaults.
class LiveWeatherBackupTest : public StoreFixture {
protected:
    static void setLiveSync(SettingsStore& s, bool on)
    {
        // Starts from the current parameters so that the switch is the one field that changes; the
        // store then sees a plain on or off transition.
        WeatherParameters w = s.weather();
        w.liveSyncEnabled = on;
        s.setWeatherParameters(w);
    }

    static WeatherParameters mine()
    {
        // Rain, snow and fog differ from what writeLiveValues sets, so a comparison shows whose
        // values are in place. The switch is left at its default, off, which is also how the copy
        // is saved.
        WeatherParameters w;
        w.rain.rate = 0.5f;
        w.snowEnabled = true;
        w.fog.color = {0.1f, 0.2f, 0.3f};
        w.sun.warmth = 0.05f;
        return w;
    }

    // What a refresh writes while live sync runs.
    static void writeLiveValues(SettingsStore& s)
    {
        // Keeps the switch as it stands, which is on by now, so this write is no new switch-on and
        // leaves the saved copy alone.
        WeatherParameters live = s.weather();
        live.rain.rate = 4.0f;
        live.snowEnabled = false;
        live.fog.color = {0.43f, 0.5f, 0.62f};
        s.setWeatherParameters(live);
    }

    // The user's parameters, then live sync on and one refresh's values.
    void liveSyncOverMine()
    {
        SettingsStore& s = launch();
        s.setTheme(Theme::weather); // the runtime payload keeps the current theme's parameters
        s.setWeatherParameters(mine());
        // Must come after the user's parameters and before the live ones: the copy is taken at
        // this moment. With the two later steps swapped it would hold a rain rate of 4.0 instead
        // of 0.5.
        setLiveSync(s, true);
        writeLiveValues(s);
    }

    std::string storedBackupSeenByPython()
    {
        // Prints "absent" when the key is gone, otherwise five values in Python's own notation,
        // such as "weather 0.5 True False [0.1, 0.2, 0.3]". The colours have to be stored in short
        // form: a float 0.1 widened to a double would print as 0.10000000149011612. NaN and the
        // infinities are handed to refuse, since json.loads would otherwise accept them.
        return readDefaultsWithPython(
            "key = 'weather_params_before_live_sync_v1'\n"
            "if key not in plist: print('absent', end='')\n"
            "else:\n"
            "    p = json.loads(plist[key].decode('utf-8'), parse_constant=refuse)\n"
            "    print(p['themeRawValue'], p['numbers']['rainRate'], p['bools']['snowEnabled'],\n"
            "          p['bools']['weatherLiveSyncEnabled'], p['colors']['fogColor'], end='')\n");
    }
};

TEST_F(LiveWeatherBackupTest, aRestartWithLiveSyncOnStillPutsTheUsersParametersBack)
{
    liveSyncOverMine();
    EXPECT_EQ(storedBackupSeenByPython(), "weather 0.5 True False [0.1, 0.2, 0.3]");

    SettingsStore& second = relaunch();
    ASSERT_TRUE(second.weather().liveSyncEnabled) << "the live values were restored";
    EXPECT_FLOAT_EQ(second.weather().rain.rate, 4.0f);
    // Guards the dereference on the next line.
    ASSERT_TRUE(second.weatherParamsBeforeLiveSync());
    EXPECT_EQ(*second.weatherParamsBeforeLiveSync(), mine());

    // Switching off does two things at once: it puts the copy back into the live parameters and
    // removes the key from the defaults.
    setLiveSync(second, false);
    EXPECT_EQ(second.weather(), mine());
    EXPECT_EQ(storedBackupSeenByPython(), "absent");

    SettingsStore& third = relaunch();
    EXPECT_EQ(third.weather(), mine()) << "the restored parameters were persisted";
}

TEST_F(LiveWeatherBackupTest, aSettingsFileWithoutTheSavedCopyTakesTheRestoredParameters)
{
    liveSyncOverMine();
    // The defaults are edited between two runs, so the next launch is what meets the changed
    // state.
    quit();
    defaults().remove(weatherParamsBeforeLiveSyncKey);

    SettingsStore& second = launch();
    ASSERT_TRUE(second.weatherParamsBeforeLiveSync());
    // Without a saved copy the restored parameters become the copy, with the switch cleared. The
    // user's 0.5 is lost in this case, and 4.0 is what a later switch-off would bring back.
    WeatherParameters restored = second.weather();
    restored.liveSyncEnabled = false;
    EXPECT_EQ(*second.weatherParamsBeforeLiveSync(), restored);
    EXPECT_EQ(storedBackupSeenByPython(), "weather 4.0 False False [0.43, 0.5, 0.62]") << "kept from now on";
}

TEST_F(LiveWeatherBackupTest, anUnreadableSavedCopyCountsAsNone)
{
    liveSyncOverMine();
    quit();
    // JSON cut off after a colon, so it cannot be parsed even though it starts like a real copy.
    const std::string garbage = "{\"themeRawValue\":\"weather\",\"numbers\":";
    defaults().setData(weatherParamsBeforeLiveSyncKey, platform::PropertyList::Data(garbage.begin(), garbage.end()));

    SettingsStore& second = launch();
    ASSERT_TRUE(second.weatherParamsBeforeLiveSync());
    // 4.0 is the restored live rate, which shows that the fallback for a missing copy was taken
    // here too.
    EXPECT_FLOAT_EQ(second.weatherParamsBeforeLiveSync()->rain.rate, 4.0f);
}

TEST_F(LiveWeatherBackupTest, aStraySavedCopyIsDroppedWhenLiveSyncIsOff)
{
    // A well-formed copy, so it is dropped because live sync is off and not because it cannot be
    // read. The parameters must stay at their defaults and not take over those of the copy.
    const auto encoded = encodeWeatherBackup(mine());
    ASSERT_TRUE(encoded);
    defaults().setData(weatherParamsBeforeLiveSyncKey, platform::PropertyList::Data(encoded->begin(), encoded->end()));
    SettingsStore& s = launch();
    EXPECT_FALSE(s.weatherParamsBeforeLiveSync());
    EXPECT_EQ(s.weather(), WeatherParameters{});
    EXPECT_EQ(storedBackupSeenByPython(), "absent");
}

TEST(WeatherBackupCoding, roundTripsEveryField)
{
    // Touches switches, plain numbers and colours across several of the nested records, so that a
    // field left out of the coding shows up as a difference.
    WeatherParameters w = {};
    w.liveSyncEnabled = true;
    w.lightningEnabled = true;
    w.sharedWindDirection = -30.0f;
    w.rain.splashGravity = 1.9f;
    w.snow.melt = 0.7f;
    w.sun.color = {0.7f, 0.75f, 0.88f};
    w.lightning.decay = 1.1f;
    const auto encoded = encodeWeatherBackup(w);
    ASSERT_TRUE(encoded);
    const auto decoded = decodeWeatherBackup(*encoded);
    ASSERT_TRUE(decoded);
    WeatherParameters expected = w;
    // The switch does not round trip: it goes in on and comes back off, so putting a copy back can
    // never turn live sync on again.
    expected.liveSyncEnabled = false;
    EXPECT_EQ(*decoded, expected);
    EXPECT_FALSE(decodeWeatherBackup("{}"));
    EXPECT_FALSE(decodeWeatherBackup(R"({"themeRawValue":"neon","numbers":{},"bools":{},"strings":{},"colors":{}})"));
}

} // namespace
} // namespace halcyonite::testing
