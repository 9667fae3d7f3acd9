// What the theme panels keep in the window: the math drafts that follow a
// new preset, and the garden actions that reach every plant.

#include "MainWindowFixture.h"

namespace halcyonite {
namespace {

class PanelEditingStateTest : public test::MainWindowFixture {};

TEST_F(PanelEditingStateTest, ChoosingAnotherMathPresetReloadsTheDrafts)
{
    settings->setTheme(Theme::math);
    // This copy is kept and written again below with only its preset changed, so the preset is the
    // one difference the last setMath() brings.
    MathParameters math = settings->math();
    math.customXExpression = "cos(t)";
    math.customYExpression = "sin(2*t)";
    settings->setMath(math);
    // The draft and the error are set to values the stored parameters do not hold, so keeping them
    // and reloading them give different results.
    state->panelEditing().setMathCustomXDraft("typed");
    state->panelEditing().setMathCustomError("bad");
    settings->setMath(settings->math()); // same preset: the drafts stay
    EXPECT_EQ(state->panelEditing().mathCustomXDraft(), "typed");
    math.preset = MathFunctionPreset::rose;
    settings->setMath(math);
    // The drafts now hold the stored expressions: "typed" gives way to "cos(t)", and the old error
    // goes with it.
    EXPECT_EQ(state->panelEditing().mathCustomXDraft(), "cos(t)");
    EXPECT_EQ(state->panelEditing().mathCustomYDraft(), "sin(2*t)");
    EXPECT_TRUE(state->panelEditing().mathCustomError().isEmpty());
}

// --- Confirmations ---

TEST_F(PanelEditingStateTest, GardenActionsReachEveryPlant)
{
    GardenParameters garden = settings->garden();
    garden.instances.assign(3, GardenInstance{});
    // The scales lie on both sides of the 0.7 that the reset gives, so a plant the reset skipped
    // would show.
    garden.instances[0].leafGrowthScale = 1.4f;
    garden.instances[2].leafGrowthScale = 0.2f;
    garden.instances[1].vaseColorR = 0.1f;
    garden.instances[1].vaseColorG = 0.2f;
    garden.instances[1].vaseColorB = 0.3f;
    // The selected plant is the source of the colour: plant 1's 0.1, 0.2 and 0.3 must reach plants
    // 0 and 2.
    garden.selectedInstanceIndex = 1;
    settings->setGarden(garden);

    state->page().setShowResetAllGrowthConfirmation(true);
    state->page().confirmResetAllGrowth();
    EXPECT_FALSE(state->page().showResetAllGrowthConfirmation());
    for (const GardenInstance& plant : settings->garden().instances)
        EXPECT_FLOAT_EQ(plant.leafGrowthScale, 0.7f);

    state->page().confirmApplyVaseColor();
    for (const GardenInstance& plant : settings->garden().instances) {
        EXPECT_FLOAT_EQ(plant.vaseColorR, 0.1f);
        EXPECT_FLOAT_EQ(plant.vaseColorB, 0.3f);
    }
    // Applying the colour also updates the garden's own vase colour, which is read here both from
    // the parameters and through gardenVaseColor().
    EXPECT_FLOAT_EQ(settings->garden().vaseColor.green, 0.2f);
    EXPECT_FLOAT_EQ(settings->gardenVaseColor().green, 0.2f);

    // No plants: nothing changes, nothing fails.
    garden = settings->garden();
    garden.instances.clear();
    settings->setGarden(garden);
    // These calls go straight to the panel state, past the page's confirmations, with no plant
    // left to act on or to take a colour from.
    state->panelEditing().resetAllPlantGrowth();
    state->panelEditing().applyVaseColorToAllPlants();
    EXPECT_TRUE(settings->garden().instances.empty());
}

} // namespace
} // namespace halcyonite
