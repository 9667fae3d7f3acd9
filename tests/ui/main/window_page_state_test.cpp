// The page under the top bar and the cards over it: the page buttons and
// the gear, and the theme reset that asks unless told not to.

#include "MainWindowFixture.h"

namespace halcyonite {
namespace {

using Page = ui::WindowPageState::PanelSelection;

class WindowPageStateTest : public test::MainWindowFixture {};

TEST_F(WindowPageStateTest, PageButtonsAndTheGearShareTheDetailArea)
{
    state->page().showPanel(Page::Folders);
    state->page().toggleGlobalSettings();
    EXPECT_TRUE(state->page().showGlobalSettings());
    state->page().showPanel(Page::Mode); // a page button closes the settings page
    EXPECT_FALSE(state->page().showGlobalSettings());
    EXPECT_EQ(state->page().selectedPanel(), Page::Mode);
    state->page().showPanel(Page::SceneLibrary);
    state->page().toggleGlobalSettings();
    state->page().toggleGlobalSettings(); // the gear again returns to the page before
    EXPECT_EQ(state->page().selectedPanel(), Page::SceneLibrary);
}

TEST_F(WindowPageStateTest, ModeResetAsksUnlessToldNotTo)
{
    settings->setTheme(Theme::tide);
    TideParameters tide = settings->tide();
    tide.waveAmplitude = 3.5f;
    settings->setTide(tide);
    EXPECT_EQ(state->page().resetModeTitle(), "Reset Tide");
    state->page().requestModeReset();
    EXPECT_TRUE(state->page().showResetConfirmation());
    state->page().setResetModeDontAskAgain(true);
    state->page().confirmModeReset();
    EXPECT_FALSE(state->page().showResetConfirmation());
    EXPECT_EQ(settings->tide(), TideParameters{});
    EXPECT_EQ(defaults->boolValue("mode_reset_confirmation_enabled"), false);

    settings->setTide(tide);
    state->page().requestModeReset(); // at once now
    EXPECT_FALSE(state->page().showResetConfirmation());
    EXPECT_EQ(settings->tide(), TideParameters{});
}

} // namespace
} // namespace halcyonite
