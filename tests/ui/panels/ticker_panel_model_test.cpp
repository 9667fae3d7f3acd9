// The ticker panel's rules over a real settings store: the edited band is
// the clamped selection, add and remove keep their placement and selection
// rules, speed and direction keep one sign, position pauses the bands until
// the latest write's resume, and colours leave the opacity alone.

#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"
#include "ui/panels/ThemePanelModel.h"
#include "ui/panels/TickerPanelModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>

namespace halcyonite::ui {
namespace {

// Each test gets a temporary home, a settings store on a file inside it and a ticker model
// attached to that store. Edits made through the model are read back from the store, and edits to
// the store show up in the model's answers.
class TickerPanelModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store_.setTheme(Theme::ticker);
        ticker_.setStore(&store_);
    }

    // Replaces the whole band list with default bands whose heights run 30, 31, 32 and so on, so a
    // test can tell by height which band it holds. The selection is stored as given, even out of
    // range.
    void setBands(int count, std::int64_t selected)
    {
        TickerParameters t = store_.ticker();
        t.bands.assign(std::size_t(count), TickerBand{});
        for (int i = 0; i < count; ++i)
            t.bands[std::size_t(i)].height = float(30 + i);
        t.selectedBandIndex = selected;
        store_.setTicker(t);
    }

    // Declaration order matters: the settings path is built from the home, the store is built on
    // the settings file, and the model, declared last, is destroyed while its store still exists.
    test::TempHome home_;
    platform::SettingsFile defaults_{std::filesystem::path(home_.configHome().toStdString()) / "settings.plist"};
    SettingsStore store_{defaults_};
    TickerPanelModel ticker_;
};

TEST_F(TickerPanelModelTest, TheEditedBandIsTheClampedSelection)
{
    // With three bands, a stored 7 edits index 2 and a stored -1 edits index 0. An empty list has
    // nothing to clamp to and gives -1.
    const struct {
        int count;
        std::int64_t stored;
        int edited;
    } cases[] = {{3, 7, 2}, {3, -1, 0}, {3, 1, 1}, {1, 5, 0}, {0, 2, -1}};
    for (const auto& c : cases) {
        setBands(c.count, c.stored);
        EXPECT_EQ(ticker_.editedIndex(), c.edited) << c.count << " bands, stored " << c.stored;
        EXPECT_EQ(store_.ticker().selectedBandIndex, c.stored) << "the stored index is not corrected";
        if (c.edited >= 0)
            EXPECT_EQ(ticker_.customValue("height").toDouble(), 30 + c.edited);
    }
    // No band: fallbacks shown, writes ignored.
    QSignalSpy hooks(&store_, &SettingsStore::snapshotRebuilt);
    // The last case above left the list empty, so these reads and writes find no band.
    EXPECT_EQ(ticker_.customValue("height").toDouble(), 60);
    EXPECT_EQ(ticker_.customValue("speed").toDouble(), 48);
    EXPECT_EQ(ticker_.customValue("position").toDouble(), 0.5);
    EXPECT_EQ(ticker_.customValue("bandColor").value<QColor>(), QColor::fromRgbF(0.88f, 0.08f, 0.08f));
    ticker_.setCustomValue("height", 90.0);
    ticker_.setCustomValue("position", 0.8);
    EXPECT_EQ(hooks.count(), 0);
    EXPECT_TRUE(store_.ticker().bands.empty());
}

TEST_F(TickerPanelModelTest, AddingAppendsFromTheTemplateAndSelectsIt)
{
    // The selection sits in the middle, so landing at index 3 shows that a new band goes to the
    // end and not after the selected one.
    setBands(3, 1);
    ticker_.addBand();
    ASSERT_EQ(store_.ticker().bands.size(), 4u);
    const TickerBand& fourth = store_.ticker().bands[3];
    // Index 3 gives 0.30 + 0.36 = 0.66. The float expression is spelled out because EXPECT_EQ
    // compares exactly.
    EXPECT_EQ(fourth.positionY, 0.30f + 0.12f * 3.0f);
    EXPECT_EQ(fourth.angle, 2.0f);
    EXPECT_FALSE(fourth.scrollsLeft);
    EXPECT_EQ(fourth.scrollSpeed, -72.0f);
    EXPECT_EQ(store_.ticker().selectedBandIndex, 3);
    ticker_.addBand();
    // Looked up afresh, since growing the list can invalidate references into it. At index 4 the
    // position is back at 0.30, and angle and direction flip from the fourth band's.
    const TickerBand& fifth = store_.ticker().bands[4];
    EXPECT_EQ(fifth.positionY, 0.30f);
    EXPECT_EQ(fifth.angle, -2.0f);
    EXPECT_TRUE(fifth.scrollsLeft);
    EXPECT_EQ(fifth.scrollSpeed, 72.0f);
}

TEST_F(TickerPanelModelTest, RemovingSelectsTheBandInItsPlaceAndNeverTheLastOne)
{
    setBands(3, 2);
    // Index 2 no longer exists after this, so the selection falls back to the new last band, 1.
    ticker_.removeBand(2);
    EXPECT_EQ(store_.ticker().bands.size(), 2u);
    EXPECT_EQ(store_.ticker().selectedBandIndex, 1);
    ticker_.removeBand(0);
    ASSERT_EQ(store_.ticker().bands.size(), 1u);
    EXPECT_EQ(store_.ticker().bands[0].height, 31.0f) << "the former second band";
    EXPECT_EQ(store_.ticker().selectedBandIndex, 0);
    EXPECT_FALSE(ticker_.canRemove());
    QSignalSpy hooks(&store_, &SettingsStore::snapshotRebuilt);
    ticker_.removeBand(0);
    setBands(2, 0);
    hooks.clear();
    // With two bands, 2 is just past the end and -1 is below the start; neither may write to the
    // store.
    ticker_.removeBand(2);
    ticker_.removeBand(-1);
    EXPECT_EQ(hooks.count(), 0);
    EXPECT_EQ(store_.ticker().bands.size(), 2u);
}

TEST_F(TickerPanelModelTest, SpeedShowsTheMagnitudeAndTheDirectionKeepsTheSign)
{
    setBands(1, 0);
    // Rightward motion is a negative scrollSpeed, so the 30 entered next is stored as -30 but
    // shown as 30.
    ticker_.setCustomValue("direction", false);
    ticker_.setCustomValue("speed", 30.0);
    EXPECT_EQ(store_.ticker().bands[0].scrollSpeed, -30.0f);
    EXPECT_EQ(ticker_.customValue("speed").toDouble(), 30.0);
    ticker_.setCustomValue("direction", true);
    EXPECT_EQ(store_.ticker().bands[0].scrollSpeed, 30.0f);
    EXPECT_EQ(ticker_.customValue("speed").toDouble(), 30.0);
    // A stored NaN would fail the comparison below, as NaN equals nothing; the model must turn it
    // into 0.
    ticker_.setCustomValue("speed", std::nan(""));
    EXPECT_EQ(store_.ticker().bands[0].scrollSpeed, 0.0f);
}

TEST_F(TickerPanelModelTest, PositionIsShownUpsideDownAndPausesUntilTheLatestResume)
{
    setBands(1, 0);
    QSignalSpy hooks(&store_, &SettingsStore::snapshotRebuilt);
    ticker_.setCustomValue("position", 0.8);
    EXPECT_EQ(hooks.count(), 1) << "position and pause in one write";
    EXPECT_EQ(store_.ticker().bands[0].positionY, float(1.0 - 0.8));
    EXPECT_TRUE(store_.ticker().motionPaused);
    const std::uint64_t first = ticker_.pauseToken();
    // This second write makes the token taken above outdated, so resuming with it must leave the
    // bands paused.
    ticker_.setCustomValue("position", 0.7);
    ticker_.resumeMotion(first);
    EXPECT_TRUE(store_.ticker().motionPaused) << "an older write's resume does nothing";

    // The latest one's resume comes from the event loop.
    QElapsedTimer waited;
    // No event loop runs in a test, so events are pumped by hand until the resume arrives, for at
    // most five seconds.
    waited.start();
    while (store_.ticker().motionPaused && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(store_.ticker().motionPaused);
    EXPECT_EQ(store_.ticker().bands[0].positionY, float(1.0 - 0.7));
}

TEST_F(TickerPanelModelTest, AColourWithTransparencyKeepsTheBandsOpacity)
{
    setBands(1, 0);
    const float opacity = store_.ticker().bands[0].bandOpacity;
    ticker_.setCustomValue("bandColor", QColor::fromRgbF(0.0f, 0.0f, 1.0f, 0.2f));
    // An invalid QColor reports 0 for red, so the 1 expected below can't come from copying its
    // components.
    ticker_.setCustomValue("textColor", QColor());
    const TickerBand& band = store_.ticker().bands[0];
    EXPECT_EQ(band.bandColorB, 1.0f);
    EXPECT_EQ(band.bandOpacity, opacity);
    EXPECT_EQ(band.textColorR, 1.0f) << "no colour is white";
}

TEST_F(TickerPanelModelTest, TheTextAreaColumnsFollowItsWidth)
{
    // At 900 the picker gets (900 - 24) / 3 = 292 and the content 2 * 292 + 12 = 596, which with a
    // gap of 12 fill the width. At 300 the third would be 92, so the picker stays at 180 and the
    // content at 372, wider together than the area.
    const struct {
        double width, picker, content;
    } cases[] = {{900, 292, 596}, {600, 192, 396}, {300, 180, 372}, {0, 180, 372}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(TickerPanelModel::pickerColumn(c.width), c.picker) << c.width;
        EXPECT_DOUBLE_EQ(TickerPanelModel::contentColumn(c.width), c.content) << c.width;
    }
}

// The grid's rows follow the selected band through the table's custom
// bindings: selecting another band signals just the rows that differ.
TEST_F(TickerPanelModelTest, TheGridFollowsTheSelectedBand)
{
    setBands(2, 0);
    ThemePanelModel grid;
    grid.setStore(&store_);
    grid.setTable(QStringLiteral("ticker"));
    grid.setCustom(&ticker_);
    ASSERT_EQ(grid.rowCount(), 12);
    const int height = 3;
    // Guards the hard-coded row number: if the table's order changes, the test stops here instead
    // of editing another setting.
    ASSERT_EQ(grid.data(grid.index(height), ThemePanelModel::LabelRole).toString(), "Height");
    EXPECT_EQ(grid.data(grid.index(height), ThemePanelModel::ValueRole).toDouble(), 30);
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    ticker_.selectBand(1);
    EXPECT_EQ(grid.data(grid.index(height), ThemePanelModel::ValueRole).toDouble(), 31);
    EXPECT_GE(changed.count(), 1);
    // An edit in the grid passes through the ticker model to the selected band; the first band
    // must keep its 30.
    grid.setValue(height, 100.0);
    EXPECT_EQ(store_.ticker().bands[1].height, 100.0f);
    EXPECT_EQ(store_.ticker().bands[0].height, 30.0f);
}

} // namespace
} // namespace halcyonite::ui
