// The settings page's rules over real stores on a temporary home: the
// frame-rate texts and warning, the displays, the restore actions, the
// image caches, the shortcut recorder's start and rewatching the guide.

#include "support/ModelContract.h"
#include "MainWindowFixture.h"

#include "platform/MonitorName.h"
#include "support/EdidBlocks.h"
#include "ui/main/SettingsPanelModel.h"
#include "ui/main/WindowModels.h"

#include <QSignalSpy>
#include <QTest>

namespace halcyonite {
namespace {

using ui::DisplayListModel;
using ui::SettingsPanelModel;

// Exercises the settings page's model against the fixture's settings, window state and stored
// defaults. Most tests change a setting or call one of the model's actions, then check both the
// text the page shows and the stores behind it, since the model's actions write to the settings
// and to the window state alike. The display list is a child model, refreshed when the settings
// are told which displays are active. After a simulated relaunch the model has to be fetched again
// from the new state.
class SettingsPanelModelTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        test::MainWindowFixture::SetUp();
        model = ui::WindowModels::settingsPanel(state.get());
        test::checkModelContract(model->displays());
    }

    // Reads the titles through the model's role, in row order, so it checks the sorting as well as
    // the text.
    QStringList displayTitles() const
    {
        QStringList titles;
        DisplayListModel* displays = model->displays();
        for (int row = 0; row < displays->rowCount(); ++row)
            titles << displays->data(displays->index(row), DisplayListModel::TitleRole).toString();
        return titles;
    }

    SettingsPanelModel* model = nullptr;
};

TEST_F(SettingsPanelModelTest, EachLimitHasItsTextDescriptionAndWarning)
{
    EXPECT_EQ(settings->frameRateLimit(), FrameRateLimit::fps48) << "the default";
    struct Case {
        FrameRateLimit limit;
        QString value, description;
        bool warning;
    };
    // Unlimited is the one limit with a warning, and its description is empty because the warning
    // takes that place.
    const std::vector<Case> cases{
        {FrameRateLimit::fps30, "30", "Lowest power use, visibly less fluid motion.", false},
        {FrameRateLimit::fps48, "48", "Recommended sweet spot for most users: smooth with balanced energy use.", false},
        {FrameRateLimit::fps60, "60", "Smoother motion, but noticeably higher energy usage.", false},
        {FrameRateLimit::unlimited, "60+", "", true},
    };
    for (const Case& c : cases) {
        settings->setFrameRateLimit(c.limit);
        EXPECT_EQ(model->frameRateValueText(), c.value);
        EXPECT_EQ(model->frameRateDescription(), c.description);
        EXPECT_EQ(model->showsUnlimitedWarning(), c.warning) << c.value.toStdString();
    }
}

TEST_F(SettingsPanelModelTest, ADismissedWarningStaysDismissedUntilRestore)
{
    settings->setFrameRateLimit(FrameRateLimit::unlimited);
    model->dismissUnlimitedWarning();
    EXPECT_FALSE(model->showsUnlimitedWarning());
    EXPECT_EQ(model->frameRateDescription(), "") << "an empty description area";
    // Leaving unlimited and coming back does not revive the warning: the dismissal is kept apart
    // from the limit.
    settings->setFrameRateLimit(FrameRateLimit::fps30);
    settings->setFrameRateLimit(FrameRateLimit::unlimited);
    EXPECT_FALSE(model->showsUnlimitedWarning());
    open(); // a relaunch: the choice is stored
    model = ui::WindowModels::settingsPanel(state.get());
    test::checkModelContract(model->displays());
    // Set again so that the check below tests the stored dismissal and not the limit the relaunch
    // came back with.
    settings->setFrameRateLimit(FrameRateLimit::unlimited);
    EXPECT_FALSE(model->showsUnlimitedWarning());
    // A second, unrelated warning is dismissed too, to show that the restore brings back more than
    // the frame-rate one.
    state->setWarningDismissedRainSplash(true);
    model->restoreWarnings();
    EXPECT_TRUE(model->showsUnlimitedWarning());
    EXPECT_FALSE(state->warningDismissedRainSplash());
}

TEST_F(SettingsPanelModelTest, Displays)
{
    EXPECT_EQ(model->displays()->count(), 0);
    // Reported out of order, listed in ascending order. 4294967295 is the largest 32-bit unsigned
    // value and would turn negative if an id passed through a signed int.
    settings->updateActiveDisplays({5, 1, 4294967295u});
    EXPECT_EQ(displayTitles(), (QStringList{"Display 1", "Display 5", "Display 4294967295"}));

    // German would group the number as 1.234.567. The default locale is shared by the whole
    // process, so it is put back straight after.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(DisplayListModel::title(1234567), "Display 1234567") << "no grouping in any locale";
    QLocale::setDefault(QLocale::c());

    // Takes a row, not an id: the sorted ids are 1, 5 and 4294967295, so row 1 is display 5.
    model->displays()->setEnabled(1, false); // display 5
    EXPECT_FALSE(settings->isDisplayEnabled(5));
    EXPECT_TRUE(settings->isDisplayEnabled(1));
    EXPECT_TRUE(settings->isDisplayEnabled(4294967295u));
    // The snapshot must carry the same switch, keyed by display id and not by row.
    const auto snapshot = settings->latestSnapshot();
    EXPECT_FALSE(snapshot->displayEnabled.at(5));
    EXPECT_TRUE(snapshot->displayEnabled.at(1));
    EXPECT_FALSE(model->displays()->data(model->displays()->index(1), DisplayListModel::EnabledRole).toBool());
    EXPECT_EQ(displayTitles().size(), 3) << "the row stays";
}

// The rows are titled as the desktop names the monitors (by the source the
// application sets: RandR there, EDID blocks here) and stay keyed by the
// stored id; a new monitor on the same connector keeps the id and takes its
// own name at the next report.
TEST_F(SettingsPanelModelTest, DisplaysAreTitledByTheirMonitorsNames)
{
    using namespace test::edid;
    // Outputs 60 and 61 share one EDID, so their equal names get numbers. Output 62 has no EDID
    // and falls back to its connector's name; an id that matches no output falls back to "Display"
    // and the id.
    std::vector<platform::MonitorOutput> outputs{
        {60, "DP-1", dellU2720Q}, {61, "DP-2", dellU2720Q}, {62, "HDMI-1", {}}};
    // Holds the outputs by reference, so the changed EDID below is seen the next time titles are
    // asked for.
    model->displays()->setTitleSource(
        [&](const std::vector<std::uint32_t>& ids) { return platform::monitorTitles(outputs, ids); });
    settings->updateActiveDisplays({62, 61, 60, 1058154769u});
    EXPECT_EQ(displayTitles(), (QStringList{"DELL U2720Q (1)", "DELL U2720Q (2)", "HDMI-1", "Display 1058154769"}));

    // Rows follow the ids 60, 61, 62, so row 2 is output 62.
    model->displays()->setEnabled(2, false); // HDMI-1
    EXPECT_FALSE(settings->isDisplayEnabled(62)) << "the stored id is the output's";

    outputs[1].edid = laptopPanel;
    QSignalSpy titled(model->displays(), &QAbstractItemModel::dataChanged);
    // The same ids again, so no row comes or goes, but the titles are asked for anew. With output
    // 61 renamed, "DELL U2720Q" is unique and loses its number.
    settings->updateActiveDisplays({62, 61, 60, 1058154769u});
    EXPECT_EQ(displayTitles(), (QStringList{"DELL U2720Q", "AUO 123D", "HDMI-1", "Display 1058154769"}));
    // Two titles changed, in rows 0 and 1, and one signal reports both.
    EXPECT_EQ(titled.size(), 1);
}

TEST_F(SettingsPanelModelTest, RestoreActions)
{
    // Puts every flag in the dismissed state, so a flag found cleared later was cleared by the
    // restore action under test.
    const auto dismissAll = [&] {
        settings->setShowPopularThemeBadges(false);
        settings->setWeatherPopularBadgeDismissed(true);
        state->setAsciiPopularBadgeDismissed(true);
        state->setGlyphPopularBadgeDismissed(true);
        state->setGardenPopularBadgeDismissed(true);
        state->setSpacePopularBadgeDismissed(true);
        state->setLiquidGlassPopularBadgeDismissed(true);
    };
    // The order matters to the expected lists: the first three belong to the popular badges, the
    // last three to the new ones. Each action clears its own three and leaves the others, while
    // both turn the common badge switch back on.
    const auto dismissed = [&] {
        return std::vector<bool>{settings->weatherPopularBadgeDismissed(), state->asciiPopularBadgeDismissed(),
                                 state->glyphPopularBadgeDismissed(),      state->gardenPopularBadgeDismissed(),
                                 state->spacePopularBadgeDismissed(),      state->liquidGlassPopularBadgeDismissed()};
    };
    dismissAll();
    model->restorePopularBadges();
    EXPECT_TRUE(settings->showPopularThemeBadges());
    EXPECT_EQ(dismissed(), (std::vector<bool>{false, false, false, true, true, true}));
    dismissAll();
    model->restoreNewBadges();
    EXPECT_TRUE(settings->showPopularThemeBadges());
    EXPECT_EQ(dismissed(), (std::vector<bool>{true, true, true, false, false, false}));
}

TEST_F(SettingsPanelModelTest, ClearersRunOncePerCycleAndReportFilesThatStayed)
{
    int covers = 0, folders = 0;
    bool foldersGo = true;
    model->addCacheClearer([&] {
        ++covers;
        return true;
    });
    // A clearer returns false when files stayed behind; the captured flag lets the test change
    // that answer between cycles.
    model->addCacheClearer([&] {
        ++folders;
        return foldersGo;
    });

    model->clearImageCache();
    // Ignored until the state is idle again, so both counts stay at 1.
    model->clearImageCache(); // while the outcome shows
    EXPECT_EQ(covers, 1);
    EXPECT_EQ(folders, 1);
    EXPECT_EQ(model->cacheClearState(), "cleared");
    EXPECT_EQ(model->cacheClearTitle(), "Cache Cleared");
    // The outcome shows for its stated time (a fixed wait, as the time is
    // the behaviour): still there just before it is up, gone after.
    QTest::qWait(SettingsPanelModel::cacheClearedMilliseconds - 500);
    // Half a second before the time is up; the wait that follows allows two seconds for the return
    // to idle.
    EXPECT_EQ(model->cacheClearState(), "cleared");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->cacheClearState() == "idle"; }, 2000));
    EXPECT_EQ(model->cacheClearTitle(), "Clear Image Cache");

    foldersGo = false;
    model->clearImageCache();
    // The return to idle allowed a new cycle. One clearer's false is enough to make it fail,
    // although the covers' clearer succeeded.
    EXPECT_EQ(covers, 2);
    EXPECT_EQ(model->cacheClearState(), "failed");
    EXPECT_EQ(model->cacheClearTitle(), "Some cached images could not be removed.");
}

TEST_F(SettingsPanelModelTest, RecordingClearsTheHotkeyMessage)
{
    // Stands for the result of an earlier attempt, which must not remain on show while a new
    // shortcut is recorded.
    settings->setPauseHotkeyStatusMessage("The shortcut is taken.");
    model->beginShortcutRecording();
    EXPECT_EQ(settings->pauseHotkeyStatusMessage(), "");
}

TEST_F(SettingsPanelModelTest, RewatchTutorial)
{
    struct Case {
        Theme from;
        QString remembered;
    };
    // The guide runs on contour. Starting there leaves nothing to remember, so the old "tide" is
    // cleared; starting from garden stores "garden" and switches the theme.
    for (const Case& c : {Case{Theme::contour, ""}, Case{Theme::garden, "garden"}}) {
        SCOPED_TRACE(rawValue(c.from));
        settings->setTheme(c.from);
        // From here on, the values are set away from what the rewatch should leave, so one it
        // failed to reset would show.
        state->onboarding().setOnboardingCompleted(true);
        state->onboarding().setOnboardingCurrentStepRawValue(4);
        state->page().setShowGlobalSettings(true);
        state->page().setSelectedPanel(ui::WindowPageState::PanelSelection::Folders);
        state->onboarding().setPreOnboardingTheme("tide");
        // A counter that keeps rising from one case to the next, so only the step of one is
        // checked.
        const int trigger = state->page().panelScrollToTopTrigger();

        model->rewatchTutorial();
        EXPECT_EQ(state->onboarding().preOnboardingTheme(), c.remembered);
        EXPECT_EQ(settings->theme(), Theme::contour);
        EXPECT_FALSE(state->onboarding().onboardingCompleted());
        EXPECT_EQ(state->onboarding().onboardingStep(), ui::OnboardingState::OnboardingStep::Wallpaper);
        EXPECT_EQ(state->onboarding().onboardingCurrentStepRawValue(), 0);
        // The step must reach the stored defaults too. The -1 makes a missing key fail instead of
        // passing as step 0.
        EXPECT_EQ(defaults->integerValue("onboarding_current_step_v4").value_or(-1), 0);
        EXPECT_FALSE(state->page().showGlobalSettings());
        EXPECT_EQ(state->page().selectedPanel(), ui::WindowPageState::PanelSelection::Mode);
        EXPECT_EQ(state->page().panelScrollToTopTrigger(), trigger + 1);
        EXPECT_TRUE(state->onboarding().onboardingVisible());
    }
}

TEST_F(SettingsPanelModelTest, FeedbackAndVersion)
{
    model->openFeedbackSheet();
    EXPECT_TRUE(state->page().showFeedbackSheet());
    // With an empty application version, the text falls back to v0.1.0.
    QCoreApplication::setApplicationVersion("");
    EXPECT_EQ(SettingsPanelModel::versionText(), "Halcyonite v0.1.0");
    QCoreApplication::setApplicationVersion("2.3.1");
    EXPECT_EQ(SettingsPanelModel::versionText(), "Halcyonite v2.3.1");
}

TEST_F(SettingsPanelModelTest, NeverBothIconsOff)
{
    settings->setShowTaskbarButton(false);
    // Turning off the second icon brings back the first: the tray icon goes and the taskbar button
    // returns. The next lines show the same the other way round.
    settings->setShowTrayIcon(false);
    EXPECT_TRUE(settings->showTaskbarButton());
    settings->setShowTaskbarButton(false);
    EXPECT_TRUE(settings->showTrayIcon());
}

} // namespace
} // namespace halcyonite
