// The settings page as a user meets it: the real view in a real window on
// the test X server, over real stores on a temporary home, driven by QTest's
// mouse events.

#include "MainWindowFixture.h"

#include "platform/MonitorName.h"
#include "support/EdidBlocks.h"
#include "ui/controls/AppIconImageProvider.h"
#include "ui/QmlViewHarness.h"
#include "ui/pickers/SegmentedOptionModel.h"
#include "ui/main/SettingsPanelModel.h"
#include "ui/main/WindowModels.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Halcyonite_MainPlugin)

namespace halcyonite {
namespace {

using testing::QmlViewHarness;

class SettingsPanelViewTest : public test::MainWindowFixture {
protected:
    // As wide as the settings page of the main window at its usual size.
    QQuickItem* show(bool dark)
    {
        settings->setUiAppearanceMode(dark ? UIAppearanceMode::dark : UIAppearanceMode::light);
        harness.setDark(dark);
        // The icon style picker shows each style's tile, as in the app.
        ui::SegmentedOptionModel::setPreviewImages(QStringLiteral("TaskbarIconSegmentedControl"),
                                                   ui::AppIconImageProvider::previewUrls());
        if (!harness.engine().imageProvider(QLatin1String(ui::AppIconImageProvider::providerId)))
            harness.engine().addImageProvider(QLatin1String(ui::AppIconImageProvider::providerId),
                                              new ui::AppIconImageProvider);
        harness.context()->setContextProperty("testWindowState", state.get());
        QQuickItem* view = harness.show(
            "import Halcyonite.Main\nSettingsPanel { width: 1044; windowState: testWindowState }", {1076, 880});
        // Laid out and drawn, with the icon styles' tiles in.
        EXPECT_TRUE(harness.waitForFrame() && harness.waitForImages());
        return view;
    }
    QQuickItem* find(const char* name) { return harness.find(name); }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isVisible());
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(item));
        // Laid out again, so the next click lands where a user would see
        // its target.
        EXPECT_TRUE(harness.waitForFrame());
    }
    QString text(const char* name) { return find(name)->property("text").toString(); }

    void TearDown() override { EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText(); }

    QmlViewHarness harness;
};

TEST_F(SettingsPanelViewTest, ShowsEveryPartInBothAppearances)
{
    // Two of one Dell model and an LG that names nothing in its EDID, as
    // RandR would report them.
    using namespace test::edid;
    const std::vector<platform::MonitorOutput> outputs{
        {60, "DP-1", dellU2720Q}, {61, "DP-2", dellWithExtension()}, {62, "HDMI-1", lgWithoutName}};
    ui::WindowModels::settingsPanel(state.get())
        ->displays()
        ->setTitleSource([&](const std::vector<std::uint32_t>& ids) { return platform::monitorTitles(outputs, ids); });
    settings->updateActiveDisplays({62, 61, 60});
    for (const bool dark : {false, true}) {
        ASSERT_TRUE(show(dark));
        EXPECT_EQ(text("frameRateValue"), "48");
        EXPECT_TRUE(find("display:DELL U2720Q (1)"));
        EXPECT_TRUE(find("display:DELL U2720Q (2)"));
        EXPECT_TRUE(find("display:GSM 5B09"));
        EXPECT_FALSE(find("noDisplays")->isVisible());
        EXPECT_TRUE(text("versionText").startsWith("Halcyonite v"));
        testing::saveScreenshot(harness.grab(), "settings", dark);
    }
}

TEST_F(SettingsPanelViewTest, RowsEndAtTheCardsContentEdgeAndShareTheirWidthEvenly)
{
    // The restore buttons took widths by their labels, and the buttons
    // beside the shortcut field stopped short of the edge every other row
    // reaches, shorter than the field beside them.
    ASSERT_TRUE(show(false));
    auto frame = [&](const char* name) {
        QQuickItem* item = find(name);
        EXPECT_TRUE(item) << name;
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    };
    const QRectF cache = frame("clearImageCache");
    const QRectF popular = frame("restorePopular");
    const QRectF fresh = frame("restoreNew");
    const QRectF warnings = frame("restoreWarnings");
    EXPECT_NEAR(popular.width(), fresh.width(), 1.0);
    EXPECT_NEAR(fresh.width(), warnings.width(), 1.0);
    EXPECT_NEAR(popular.left(), cache.left(), 1.0);
    EXPECT_NEAR(warnings.right(), cache.right(), 1.0);

    const QRectF feedback = frame("sendFeedback");
    const QRectF field = frame("recordButton");
    EXPECT_NEAR(feedback.right(), cache.right(), 1.0);
    EXPECT_NEAR(field.left(), cache.left(), 1.0);
    for (const char* name : {"rewatchTutorial", "sendFeedback"}) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(frame(name).top(), field.top(), 1.0);
        EXPECT_NEAR(frame(name).height(), field.height(), 1.0);
    }
}

TEST_F(SettingsPanelViewTest, NoDisplays)
{
    ASSERT_TRUE(show(true));
    EXPECT_TRUE(find("noDisplays")->isVisible());
}

TEST_F(SettingsPanelViewTest, ClicksReachTheStores)
{
    settings->updateActiveDisplays({3, 7});
    int clears = 0;
    ui::WindowModels::settingsPanel(state.get())->addCacheClearer([&] {
        ++clears;
        return true;
    });
    ASSERT_TRUE(show(false));

    click(find("segment_unlimited"));
    EXPECT_EQ(settings->frameRateLimit(), FrameRateLimit::unlimited);
    EXPECT_EQ(text("frameRateValue"), "60+");
    EXPECT_TRUE(find("unlimitedWarning")->isVisible());
    testing::saveScreenshot(harness.grab(), "settings-unlimited", false);
    click(find("dismissUnlimitedWarning"));
    EXPECT_TRUE(state->warningDismissedUnlimitedFPS());
    EXPECT_FALSE(find("unlimitedWarning")->isVisible());

    click(QmlViewHarness::findIn(find("display:Display 7"), "displayToggle"));
    EXPECT_FALSE(settings->isDisplayEnabled(7));
    EXPECT_TRUE(settings->isDisplayEnabled(3));

    click(find("clearImageCache"));
    click(find("clearImageCache"));
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(find("clearImageCache")->property("title").toString(), "Cache Cleared");
    EXPECT_FALSE(find("clearImageCache")->isEnabled());

    settings->setTheme(Theme::garden);
    state->onboarding().setOnboardingCompleted(true);
    click(find("rewatchTutorial"));
    EXPECT_TRUE(state->onboarding().onboardingVisible());
    EXPECT_EQ(settings->theme(), Theme::contour);
    EXPECT_EQ(state->onboarding().preOnboardingTheme(), "garden");

    click(find("sendFeedback"));
    EXPECT_TRUE(state->page().showFeedbackSheet());

    click(QmlViewHarness::findIn(find("showTaskbarButtonSwitch"), "toggle"));
    click(QmlViewHarness::findIn(find("showTrayIconSwitch"), "toggle"));
    EXPECT_TRUE(settings->showTaskbarButton() || settings->showTrayIcon()) << "never both icons off";
}

} // namespace
} // namespace halcyonite
