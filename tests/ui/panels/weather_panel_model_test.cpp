// The weather panel's rules over a real settings store: the blended
// sliders, the live-sync status line and its timer, the wind and sun texts,
// what live weather locks, the splash warning, and that every weather write
// reaches the store's weather setter (its live-sync observer runs).

#include "platform/SettingsFile.h"
#include "settings/LiveWeatherService.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"
#include "ui/panels/PanelRegistry.h"
#include "ui/panels/ThemePanelModel.h"
#include "ui/panels/WeatherPanelModel.h"
#include "ui/panels/WeatherPanelTable.h"
#include "weather/ForecastError.h"
#include "weather/LiveWeatherStatusText.h"
#include "weather/LocationError.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

namespace halcyonite::ui {
namespace {

namespace groups = weather_groups;

// Stands in for live weather: counts the refreshes asked for and ends each
// at once, as if the conditions had not changed, or, while `failure` holds a
// description, as a refresh that failed for that reason. No network.
class CountingWeatherService final : public LiveWeatherService {
public:
    // Both arguments are kept as references, so a test can change the failure text between
    // refreshes and read the count at any time. The referred variables must outlive this service.
    CountingWeatherService(int& started, const QString& failure) : started_(started), failure_(failure) {}
    void startRefresh(std::shared_ptr<LiveWeatherRefresh> refresh) override
    {
        ++started_;
        if (!failure_.isEmpty()) {
            // The failure path only sets a status text and hands no weather back, so the stored
            // conditions stay as they were.
            refresh->setStatusText(failedStatusText(failure_));
        } else {
            // Handing the current weather straight back makes the refresh succeed without changing
            // any weather value, so tests can compare settings without allowing for new
            // conditions.
            refresh->applyMappedWeather(refresh->currentWeather());
            refresh->setStatusText(syncedStatusText(CurrentWeatherConditions{}));
        }
        // Both branches end here, before startRefresh returns, so once a test sees the count go up
        // outside this call, the refresh has already been finished.
        refresh->finish();
    }

private:
    int& started_;
    const QString& failure_;
};

// Owns a real store on a temporary home with the counting service inside it, plus one panel model
// shared by the group models. The panel model starts without a store; tests that read its status
// or warning texts call weather_.setStore first.
class WeatherPanelTest : public ::testing::Test {
protected:
    WeatherPanelTest()
    {
        SettingsStoreServices services;
        // The service is handed over before the store is built, and the store then owns it. The
        // tests reach it only through the two fixture members it refers to.
        services.liveWeather = std::make_unique<CountingWeatherService>(refreshes_, refreshFailure_);
        store_ = std::make_unique<SettingsStore>(defaults_, std::move(services));
        store_->setTheme(Theme::weather);
    }

    // Builds the model for one group of the weather table, as the panel would show it. It works on
    // the fixture's store and panel model, so writes through it are visible to every other model a
    // test has built. The caller owns the result.
    std::unique_ptr<ThemePanelModel> group(int g)
    {
        auto m = std::make_unique<ThemePanelModel>();
        m->setStore(store_.get());
        m->setTable(QStringLiteral("weather"));
        m->setGroup(g);
        m->setCustom(&weather_);
        return m;
    }

    // Finds a row by its visible label, so tests don't depend on row order. Returns -1 when the
    // group has no such row, which includes a group that currently shows no rows.
    static int rowOf(const ThemePanelModel& m, const char* label)
    {
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.data(m.index(r), ThemePanelModel::LabelRole).toString() == QLatin1String(label))
                return r;
        return -1;
    }

    // Copies the whole weather block, changes one flag and writes it back through the setter, so
    // the store reacts as it would to a change made outside the panel.
    void setLiveSync(bool on)
    {
        WeatherParameters w = store_->weather();
        w.liveSyncEnabled = on;
        store_->setWeatherParameters(w);
    }

    // Applies several field changes in one setter call, which makes them a single write, unlike a
    // blended slider, which writes twice.
    void edit(const std::function<void(WeatherParameters&)>& change)
    {
        WeatherParameters w = store_->weather();
        change(w);
        store_->setWeatherParameters(w);
    }

    // Member order matters from here on. The settings path is built from home_, so home_ comes
    // first. The counter and failure text come before store_, whose service refers to them, and
    // weather_ is last, so it is destroyed while the store still exists.
    test::TempHome home_;
    platform::SettingsFile defaults_{std::filesystem::path(home_.configHome().toStdString()) / "settings.plist"};
    int refreshes_ = 0;
    QString refreshFailure_;
    std::unique_ptr<SettingsStore> store_;
    WeatherPanelModel weather_;
};

// Two fields behind one slider: shown weighted in float; a write sets the
// first, then the second, each through its own run of the weather setter.
TEST_F(WeatherPanelTest, BlendedSlidersShowTheWeightedValueAndWriteBothFieldsFirstFirst)
{
    using Pair = std::pair<float, float>;
    // The stored pairs differ on purpose, so the shown value reveals the weights. Luminance shows
    // 0.80 for 1.0 and 0.5, which is 0.6 * 1.0 + 0.4 * 0.5. Exposure shows 0.80 for 0.4 and 1.2,
    // and Splash Energy 1.00 for 0.6 and 1.4, both plain averages.
    const struct Case {
        int group;
        const char* label;
        std::function<Pair(const WeatherParameters&)> fields;
        std::function<void(WeatherParameters&, Pair)> set;
        Pair stored;
        const char* shown;
        double written;
    } cases[] = {
        {groups::clouds,
         "Luminance",
         [](const WeatherParameters& w) {
             return Pair{w.fog.brightness, w.fog.glow};
         },
         [](WeatherParameters& w, Pair p) { std::tie(w.fog.brightness, w.fog.glow) = p; },
         {1.0f, 0.5f},
         "0.80",
         1.2},
        {groups::sun + 2,
         "Exposure",
         [](const WeatherParameters& w) {
             return Pair{w.sun.intensity, w.sun.brightness};
         },
         [](WeatherParameters& w, Pair p) { std::tie(w.sun.intensity, w.sun.brightness) = p; },
         {0.4f, 1.2f},
         "0.80",
         1.0},
        {groups::splashSliders,
         "Splash Energy",
         [](const WeatherParameters& w) {
             return Pair{w.rain.splashSpeed, w.rain.splashVerticalSpread};
         },
         [](WeatherParameters& w, Pair p) { std::tie(w.rain.splashSpeed, w.rain.splashVerticalSpread) = p; },
         {0.6f, 1.4f},
         "1.00",
         1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Seeded before the watcher and the spy are attached, so this write is not counted among
        // the slider's own two.
        edit([&](WeatherParameters& w) { c.set(w, c.stored); });
        auto m = group(c.group);
        const int at = rowOf(*m, c.label);
        ASSERT_GE(at, 0);
        const double value = m->data(m->index(at), ThemePanelModel::ValueRole).toDouble();
        EXPECT_EQ(QString::asprintf("%.2f", value), c.shown);

        std::vector<Pair> seen;
        // Records both fields at each change signal, which exposes the state between the two
        // writes. The lambda refers to locals of this loop pass, so the connection is cut before
        // they go out of scope.
        const auto watch = QObject::connect(store_.get(), &SettingsStore::weatherChanged,
                                            [&] { seen.push_back(c.fields(store_->weather())); });
        QSignalSpy hooks(store_.get(), &SettingsStore::snapshotRebuilt);
        m->setValue(at, c.written);
        QObject::disconnect(watch);
        // The fields are floats, so the expected value is narrowed the same way: 1.2 as a double
        // does not equal 1.2f widened back to double.
        const float f = float(c.written);
        ASSERT_EQ(seen.size(), 2u);
        // After the first signal the second field must still hold its stored value; for Luminance
        // the pair is 1.2 and 0.5, then 1.2 and 1.2.
        EXPECT_EQ(seen[0], (Pair{f, c.stored.second})) << "the first field first";
        EXPECT_EQ(seen[1], (Pair{f, f}));
        EXPECT_EQ(hooks.count(), 2);
        // With both fields equal, the weighted value must come back as exactly that number, so the
        // slider does not drift from where it was put.
        EXPECT_EQ(m->data(m->index(at), ThemePanelModel::ValueRole).toDouble(), double(f));
    }
}

TEST_F(WeatherPanelTest, TheCountdownCountsWholeSecondsToTheNextMinute)
{
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-01T12:00:00.000Z"), Qt::ISODateWithMs);
    // The remaining time is rounded up and kept at zero or above. At 59.9 s ago 0.1 s is left,
    // which gives 1; at 0.5 s ago 59.5 s is left, which gives 60; at 75 s ago the minute has
    // passed, which gives 0. With no update yet the full 60 is shown.
    const struct {
        const char* name;
        QDateTime last;
        int seconds;
    } cases[] = {
        {"no update yet", QDateTime(), 60},        {"75 s ago", now.addMSecs(-75000), 0},
        {"59.9 s ago", now.addMSecs(-59900), 1},   {"0.5 s ago", now.addMSecs(-500), 60},
        {"exactly 60 s ago", now.addSecs(-60), 0},
    };
    weather_.setStore(store_.get());
    // A fixed clock keeps the countdown text from depending on how long the test takes.
    weather_.setClock([now] { return now; });
    for (const auto& c : cases) {
        EXPECT_EQ(WeatherPanelModel::secondsUntilNextUpdate(c.last, now), c.seconds) << c.name;
        store_->setWeatherLiveLastUpdatedAt(c.last);
        EXPECT_EQ(weather_.countdownText(), QString::number(c.seconds) + "s") << c.name;
    }
    // An invalid time stands for no update, so writing one returns the text to its initial
    // wording.
    store_->setWeatherLiveLastUpdatedAt(QDateTime());
    EXPECT_EQ(weather_.lastUpdateText(), "Pending");
}

// The time of the last update in the user's own time style, seconds included.
TEST_F(WeatherPanelTest, TheLastUpdateReadsInTheLocalesTimeStyleWithSeconds)
{
    const QDateTime at(QDate(2026, 3, 1), QTime(13, 4, 5));
    EXPECT_EQ(WeatherPanelModel::lastUpdateText(at, QLocale::c()), "13:04:05");
    const QString american = WeatherPanelModel::lastUpdateText(at, QLocale(QLocale::English, QLocale::UnitedStates));
    // Only the start and the PM mark are checked, because the space character between them depends
    // on the locale data in use.
    EXPECT_TRUE(american.startsWith("1:04:05")) << american.toStdString();
    EXPECT_TRUE(american.contains("PM")) << american.toStdString();
    EXPECT_EQ(WeatherPanelModel::lastUpdateText(QDateTime(), QLocale::c()), "Pending");
}

TEST_F(WeatherPanelTest, TheStatusTimerRunsOnlyWhileLiveSyncIsOn)
{
    weather_.setStore(store_.get());
    EXPECT_FALSE(weather_.ticking());
    setLiveSync(true);
    EXPECT_TRUE(weather_.liveSyncOn());
    EXPECT_TRUE(weather_.ticking());
    setLiveSync(false);
    EXPECT_FALSE(weather_.ticking());
    // Switched on elsewhere (a scene applied): the panel follows.
    setLiveSync(true);
    // Live sync is still on in the store here, so this shows that losing the store is enough to
    // stop the timer.
    weather_.setStore(nullptr);
    EXPECT_FALSE(weather_.ticking());
}

TEST_F(WeatherPanelTest, WindAndSunTextsRoundAndTruncateAsTheyShould)
{
    const struct {
        double degrees;
        const char* text;
    } wind[] = {{179.5, "180°"}, {359.6, "360°"}, {80.0, "80°"}, {0.49, "0°"}, {-0.5, "-1°"}, {NAN, "0°"}};
    for (const auto& c : wind)
        EXPECT_EQ(WeatherPanelModel::windAngleText(c.degrees), QString::fromUtf8(c.text)) << c.degrees;

    const struct {
        float x, y;
        // Percentages are cut, not rounded: 0.499 is 49.9 percent and reads 49%. A value that is
        // not a number reads 0%, and 1e30 is held at a limit that still fits a 64-bit integer.
        const char* text;
    } sun[] = {{0.5f, 0.25f, "50%, 25%"},
               {0.499f, 0.0f, "49%, 0%"},
               {1.0f, 0.0f, "100%, 0%"},
               {NAN, 1e30f, "0%, 9000000000000000000%"}};
    for (const auto& c : sun)
        EXPECT_EQ(WeatherPanelModel::sunPositionText(c.x, c.y), c.text) << c.x << ", " << c.y;
}

TEST_F(WeatherPanelTest, TheSunPositionWritesXThenY)
{
    weather_.setStore(store_.get());
    auto m = group(groups::sun);
    const int at = rowOf(*m, "Sun Position");
    ASSERT_GE(at, 0);
    std::vector<std::pair<float, float>> seen;
    QObject::connect(store_.get(), &SettingsStore::weatherChanged,
                     [&] { seen.emplace_back(store_->weather().sun.positionX, store_->weather().sun.positionY); });
    // The old y is kept because the first of the two writes must leave it alone; the first
    // recorded pair is the new x with this y.
    const float y0 = store_->weather().sun.positionY;
    m->setValue(at, QPointF(0.25, 0.75));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(0.25f, y0));
    EXPECT_EQ(seen[1], std::make_pair(0.25f, 0.75f));
    // 0.25 and 0.75 are exact in binary, so they pass through the float fields without loss.
    EXPECT_EQ(m->data(m->index(at), ThemePanelModel::ValueRole).toPointF(), QPointF(0.25, 0.75));
}

// What live weather takes from the user: everything it sets; the splash
// controls and the switch itself stay.
TEST_F(WeatherPanelTest, LiveSyncLocksWhatLiveWeatherSets)
{
    // Rain is the odd one: its switch locks but its disclosure does not, while snow and sun lock
    // both. A group's grid, disclosure and header switch are therefore listed as separate items.
    const struct Item {
        const char* name;
        int group;
        enum { grid, disclosure, headerSwitch } part;
        bool lockedWhileLive;
    } items[] = {
        {"Match Live Weather", groups::liveSync, Item::grid, false},
        {"wind", groups::wind, Item::grid, true},
        {"Rain disclosure", groups::rain, Item::disclosure, false},
        {"Rain switch", groups::rain, Item::headerSwitch, true},
        {"rain sliders", groups::rain, Item::grid, true},
        {"Splashes", groups::splashToggle, Item::grid, false},
        {"splash sliders", groups::splashSliders, Item::grid, false},
        {"Snow", groups::snow, Item::disclosure, true},
        {"Snow switch", groups::snow, Item::headerSwitch, true},
        {"Clouds", groups::clouds, Item::disclosure, true},
        {"Lightning", groups::lightning, Item::disclosure, true},
        {"Sun", groups::sun, Item::disclosure, true},
        {"Sun switch", groups::sun, Item::headerSwitch, true},
    };
    // The manual pass comes first and must find nothing locked, which shows that the locks in the
    // second pass come from live sync alone.
    for (bool live : {false, true}) {
        setLiveSync(live);
        for (const Item& item : items) {
            SCOPED_TRACE(std::string(item.name) + (live ? " live" : " manual"));
            auto m = group(item.group);
            // The grid's lock is read from the model itself, the other two from its header, where
            // the disclosure and the switch have separate flags.
            const bool locked = item.part == Item::grid ? m->locked()
                : item.part == Item::disclosure         ? m->header().locked
                                                        : m->header().switchLocked;
            EXPECT_EQ(locked, live && item.lockedWhileLive);
        }
    }
    // The loop ended on its live pass, so live sync is still on when the panel model gets the
    // store.
    weather_.setStore(store_.get());
    EXPECT_TRUE(weather_.liveSyncOn()) << "the reset row locks with it";
}

TEST_F(WeatherPanelTest, ALockedControlIgnoresWhatReachesIt)
{
    setLiveSync(true);
    // Taken after live sync is on, so the comparison below covers just the three attempted writes
    // and not the change of the flag.
    const WeatherParameters before = store_->weather();
    auto rain = group(groups::rain);
    rain->setValue(rowOf(*rain, "Rate"), 3.0);
    // The opposite of the current state is written, so a write that slipped through would show up
    // as a difference.
    rain->setHeaderOn(!before.rainEnabled);
    auto snow = group(groups::snow);
    snow->setHeaderOn(!before.snowEnabled);
    EXPECT_EQ(store_->weather(), before);

    auto splashes = group(groups::splashSliders);
    splashes->setValue(rowOf(*splashes, "Gravity"), 1.25);
    EXPECT_EQ(store_->weather().rain.splashGravity, 1.25f) << "splashes stay editable";
}

TEST_F(WeatherPanelTest, SplashSlidersAndTheWarningFollowTheSwitchAndTheDismissal)
{
    weather_.setStore(store_.get());
    // Built once and kept across the cases, so the model has to follow each change in the store
    // rather than read the switch only when it is created.
    auto sliders = group(groups::splashSliders);
    const struct {
        bool on;
        bool dismissed;
        // The warning needs splashes on and not yet dismissed, which is true of the first case
        // only. The dismissal hides the text but leaves the sliders alone.
        bool warning;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.on) + "/" + std::to_string(c.dismissed));
        edit([&](WeatherParameters& w) { w.rain.splashEnabled = c.on; });
        weather_.setSplashWarningDismissed(c.dismissed);
        EXPECT_EQ(sliders->shown(), c.on);
        EXPECT_EQ(sliders->rowCount(), c.on ? 5 : 0);
        EXPECT_EQ(weather_.splashWarningText(),
                  c.warning ? QString::fromLatin1(WeatherPanelModel::splashWarning) : QString());
    }
}

// A number row's value text is what a screen reader hears with it: the
// value as the row shows it and the unit its format carries; a row without
// a unit reads as the number alone.
TEST_F(WeatherPanelTest, NumberRowsGiveTheirValueWithItsUnitAsText)
{
    weather_.setStore(store_.get());
    edit([](WeatherParameters& w) {
        // The slider rows exist only while splashes are on; without this the label lookups below
        // would find no row.
        w.rain.splashEnabled = true;
        w.rain.splash = 50;
        w.rain.splashSize = 1.25f;
    });
    auto sliders = group(groups::splashSliders);
    const auto text = [&](const char* label) {
        return sliders->data(sliders->index(rowOf(*sliders, label)), ThemePanelModel::ValueTextRole).toString();
    };
    EXPECT_EQ(text("Amount"), "50%");
    EXPECT_EQ(text("Size"), "1.25");
    auto wind = group(groups::wind);
    // The wind model already exists when the speed changes, so its text must come from the current
    // store value. 1.2 reads as 1.20 because the row shows two decimals.
    edit([](WeatherParameters& w) { w.sharedWindSpeed = 1.2f; });
    EXPECT_EQ(wind->data(wind->index(rowOf(*wind, "Wind Speed")), ThemePanelModel::ValueTextRole).toString(), "1.20");
}

// The header switches and the live-sync card write through the store's
// weather setter: switching live sync on from the panel starts live weather.
TEST_F(WeatherPanelTest, TheLiveSyncCardStartsLiveWeatherAndUpdateNowRefreshes)
{
    weather_.setStore(store_.get());
    auto card = group(groups::liveSync);
    ASSERT_EQ(card->rowCount(), 1);
    EXPECT_EQ(card->data(card->index(0), ThemePanelModel::SlotRole).toString(), "weatherLiveSyncEnabled");
    card->setValue(0, true);
    EXPECT_TRUE(store_->weather().liveSyncEnabled);
    EXPECT_TRUE(store_->isWeatherRefreshTimerActive());
    // The refresh is awaited rather than expected at once, since it may start only after control
    // returns to the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return refreshes_ == 1; }));
    // The stub sets no time of its own, so a valid one shows that a completed refresh gets stamped
    // outside it.
    EXPECT_TRUE(store_->weatherLiveLastUpdatedAt().isValid());
    EXPECT_NE(weather_.lastUpdateText(), "Pending");

    weather_.updateNow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return refreshes_ == 2; }));

    auto rain = group(groups::rain);
    // Live sync goes off before the rain switch is used, because a locked header switch ignores
    // writes. The spy is created after this, so it counts only the header's own write.
    card->setValue(0, false);
    EXPECT_FALSE(store_->isWeatherRefreshTimerActive());
    QSignalSpy weatherWrites(store_.get(), &SettingsStore::weatherChanged);
    rain->setHeaderOn(!store_->weather().rainEnabled);
    EXPECT_EQ(weatherWrites.count(), 1);
}

// A refresh that finds no location or no forecast must not pass unseen: the
// status line says why until a refresh succeeds.
TEST_F(WeatherPanelTest, TheStatusLineSaysWhyTheLastRefreshFailed)
{
    weather_.setStore(store_.get());
    EXPECT_EQ(weather_.liveFailureText(), "");
    // The steps build on each other: each failure replaces the text of the one before, and the
    // last step succeeds and must clear it.
    const struct Step {
        QString failure; // empty: the refresh succeeds
        const char* shown;
    } steps[] = {
        {describe(LocationError::timedOut), "Live weather update failed: Location request timed out."},
        {describe(LocationError::permissionDenied),
         "Live weather update failed: Location permission is denied. Enable location access for Halcyonite in "
         "System Settings."},
        {ForecastError::invalidResponse().description,
         "Live weather update failed: Open-Meteo returned an invalid response."},
        {QString(), ""},
    };
    int asked = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shown);
        // The service reads this string through its reference when a refresh starts, so it has to
        // be set before the refresh is triggered.
        refreshFailure_ = step.failure;
        QSignalSpy changed(&weather_, &WeatherPanelModel::statusChanged);
        // Switching live sync on starts the first refresh by itself; asking for another as well
        // would put the count ahead of `asked`.
        if (asked == 0)
            setLiveSync(true);
        else
            weather_.updateNow();
        ++asked;
        ASSERT_TRUE(QTest::qWaitFor([&] { return refreshes_ == asked; }));
        // Lets notifications that are still queued arrive before the text and the signal count are
        // checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(weather_.liveFailureText(), QString::fromUtf8(step.shown));
        EXPECT_GT(changed.count(), 0);
    }

    // The last step left the line empty, so a new failure is needed to show that switching live
    // sync off removes a text that was there.
    refreshFailure_ = describe(LocationError::unavailable);
    weather_.updateNow();
    // `asked` still holds the number of steps, so this one extra refresh is expected at one more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshes_ == asked + 1; }));
    EXPECT_NE(weather_.liveFailureText(), "");
    setLiveSync(false);
    EXPECT_EQ(weather_.liveFailureText(), "") << "no status line while live sync is off";
}

} // namespace
} // namespace halcyonite::ui
