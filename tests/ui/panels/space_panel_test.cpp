// The star field's panel over a real settings store: the camera autopilot
// switch and the speed it gives a stopped camera, what it leaves alone (the
// rest of the space record, the shared autopilot), and the rows it shows.

#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"
#include "ui/panels/SpaceAutoPilotModel.h"
#include "ui/panels/ThemePanelModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

namespace halcyonite::ui {
namespace {

class SpacePanelTest : public ::testing::Test {
protected:
    SpacePanelTest()
    {
        store_.setTheme(Theme::space);
        camera_.setStore(&store_);
    }

    std::unique_ptr<ThemePanelModel> group(int g)
    {
        auto m = std::make_unique<ThemePanelModel>();
        m->setStore(&store_);
        m->setCustom(&camera_);
        m->setTable(QStringLiteral("spaceAutoPilot"));
        m->setGroup(g);
        return m;
    }

    void setSpeed(float speed)
    {
        SpaceParameters space = store_.space();
        space.infallSpeed = speed;
        store_.setSpace(space);
    }

    test::TempHome home_;
    platform::SettingsFile defaults_{std::filesystem::path(home_.configHome().toStdString()) / "settings.plist"};
    SettingsStore store_{defaults_};
    SpaceAutoPilotModel camera_;
};

// Switching on gives a camera without forward speed 0.1, as a second edit;
// a camera with a speed keeps it.
TEST_F(SpacePanelTest, SwitchingTheCameraOnGivesAStoppedCameraASpeed)
{
    const struct {
        float speedBefore;
        float speedAfter;
        int hooks;
    } cases[] = {
        {0.0f, 0.1f, 2}, {-0.0f, 0.1f, 2},  {-1.5f, 0.1f, 2}, {std::numeric_limits<float>::quiet_NaN(), 0.1f, 2},
        {0.5f, 0.5f, 1}, {1e-6f, 1e-6f, 1},
    };
    auto toggle = group(0);
    ASSERT_EQ(toggle->rowCount(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speedBefore);
        camera_.setCameraAutopilot(false);
        setSpeed(c.speedBefore);
        const SpaceParameters before = store_.space();
        QSignalSpy hooks(&store_, &SettingsStore::snapshotRebuilt);
        toggle->setValue(0, true);
        EXPECT_EQ(hooks.count(), c.hooks);
        SpaceParameters expected = before;
        expected.cameraAutopilotEnabled = true;
        expected.infallSpeed = c.speedAfter;
        EXPECT_EQ(store_.space(), expected) << "nothing else of the record changes";
        EXPECT_EQ(toggle->data(toggle->index(0), ThemePanelModel::ValueRole), QVariant(true));
    }
}

// The speed can be brought to 0 while flying; only switching on again
// raises it. Off and on keep the threshold and the direction.
TEST_F(SpacePanelTest, TheSpeedStaysAtZeroUntilTheSwitchIsTurnedOnAgain)
{
    auto toggle = group(0);
    auto rows = group(1);
    EXPECT_EQ(rows->rowCount(), 0) << "the camera starts parked: no rows";
    toggle->setValue(0, true);
    ASSERT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(rows->data(rows->index(0), ThemePanelModel::LabelRole), "Autopilot Speed");
    EXPECT_EQ(rows->data(rows->index(2), ThemePanelModel::LabelRole), "Move Into Stars");

    rows->setValue(0, 0.0);
    rows->setValue(1, 0.33);
    rows->setValue(2, true);
    EXPECT_EQ(store_.space().infallSpeed, 0.0f);
    EXPECT_TRUE(store_.space().cameraAutopilotEnabled);

    QSignalSpy hooks(&store_, &SettingsStore::snapshotRebuilt);
    toggle->setValue(0, false);
    EXPECT_EQ(hooks.count(), 1);
    EXPECT_EQ(rows->rowCount(), 0);
    EXPECT_EQ(store_.space().infallSpeed, 0.0f) << "switching off writes the flag alone";

    toggle->setValue(0, true);
    ASSERT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(rows->data(rows->index(0), ThemePanelModel::ValueRole).toDouble(), double(0.1f));
    EXPECT_EQ(store_.space().starDisappearThreshold, 0.33f);
    EXPECT_TRUE(store_.space().cameraMovesIntoStars);
}

// The camera's autopilot and the shared one are strangers.
TEST_F(SpacePanelTest, TheSharedAutopilotNeitherMovesNorHidesTheCamera)
{
    store_.setAutoPilotEnabled(false);
    store_.setAutoPilotSpeed(4.0);
    auto rows = group(1);
    camera_.setCameraAutopilot(true);
    EXPECT_FALSE(store_.autoPilotEnabled());
    EXPECT_EQ(store_.autoPilotSpeed(), 4.0);
    EXPECT_EQ(rows->rowCount(), 3);
    store_.setAutoPilotEnabled(true);
    store_.setAutoPilotEnabled(false);
    EXPECT_EQ(rows->rowCount(), 3);
    EXPECT_TRUE(store_.space().cameraAutopilotEnabled);
}

TEST_F(SpacePanelTest, TheSwitchFollowsTheStoreAndIgnoresOtherValues)
{
    auto toggle = group(0);
    SpaceParameters space = store_.space();
    space.cameraAutopilotEnabled = true;
    store_.setSpace(space); // a scene, say
    EXPECT_EQ(toggle->data(toggle->index(0), ThemePanelModel::ValueRole), QVariant(true));
    QSignalSpy hooks(&store_, &SettingsStore::snapshotRebuilt);
    camera_.setCustomValue("spaceCameraAutopilot", QStringLiteral("false"));
    camera_.setCustomValue("somethingElse", false);
    EXPECT_EQ(hooks.count(), 0);
    EXPECT_TRUE(store_.space().cameraAutopilotEnabled);
}

} // namespace
} // namespace halcyonite::ui
