// The main window with its content as the application puts it together:
// the view, its state over the real stores, and the menu bar drawn from the
// same table as the window's shortcuts. Real key presses (XTEST) in the
// focused window on the test X server.

#include "app/MainWindow.h"
#include "app/MainWindowCommands.h"
#include "app/MainWindowContent.h"
#include "app/MainWindowMenus.h"
#include "scenes/SceneLibraryStore.h"
#include "SettingsStoreOnFile.h"
#include "support/XTestKeyboard.h"
#include "ui/components/QuickWindowWaits.h"
#include "ui/main/MainWindowState.h"

#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>

namespace halcyonite {
namespace {

using test::XTestKeyboard;

constexpr std::uint8_t xKeyA = 30 + 8;
constexpr std::uint8_t xKeyComma = 51 + 8;

QQuickItem* findItem(QQuickItem* item, const char* className)
{
    if (item->inherits(className))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, className))
            return found;
    return nullptr;
}

class MainWindowContentTest : public test::SettingsStoreOnFile {
protected:
    void SetUp() override
    {
        seeded.push_back({"onboarding_completed_v3", true});
        store = makeStore();
        SceneLibraryStore::Options options;
        options.libraryDirectory = (home.path() + "/library").toStdString();
        library = std::make_unique<SceneLibraryStore>(options);
        MainWindowMenus menus(
            *store, [this] { called.push_back("checkForUpdates"); }, [this] { called.push_back("showAbout"); },
            [this] { called.push_back("quit"); });
        menus.installShortcuts(window);
        commands = std::make_unique<MainWindowCommands>(*store, std::move(menus));
        content = std::make_unique<MainWindowContent>(
            MainWindowContent::Parts{window, *store, *library, *defaults, commands.get()});
    }

    // Evaluates `expression` on the menu bar (a QML MenuBar).
    QVariant onMenuBar(const QString& expression)
    {
        QQuickItem* bar = findItem(content->view(), "QQuickMenuBar");
        if (!bar)
            return {};
        QQmlExpression evaluate(qmlContext(bar), bar, expression);
        return evaluate.evaluate();
    }

    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<SceneLibraryStore> library;
    MainWindow window;
    std::unique_ptr<MainWindowCommands> commands;
    std::unique_ptr<MainWindowContent> content;
    std::vector<std::string> called;
};

TEST_F(MainWindowContentTest, TheViewFillsTheWindowUnderItsMenuBar)
{
    EXPECT_FALSE(content->view()) << "made before the window is shown";
    window.show();
    ASSERT_TRUE(content->view());
    window.resize(1200, 800);
    EXPECT_TRUE(test::processEventsUntil([&] { return content->view()->size() == QSizeF(1200, 800); }));
    EXPECT_EQ(onMenuBar("count").toInt(), 3);
    EXPECT_EQ(onMenuBar("[menuAt(0).title, menuAt(1).title, menuAt(2).title].join('|')").toString(),
              "Halcyonite|Controls|Window");
    EXPECT_EQ(onMenuBar("menuAt(2).itemAt(menuAt(2).count - 2).text").toString(), QString("Check for Updates\u2026"));
    EXPECT_EQ(onMenuBar("menuAt(2).itemAt(menuAt(2).count - 1).text").toString(), "About Halcyonite");
    EXPECT_EQ(onMenuBar("menuAt(0).itemAt(0).keyText").toString(),
              QKeySequence(Qt::CTRL | Qt::Key_Comma).toString(QKeySequence::NativeText));

    // Each key shows clear of its title: a row with a key is wide enough
    // for both and a gap (a menu is as wide as its widest row).
    const QString keyRowsFit = R"(
        (function () {
            for (let m = 0; m < count; ++m) {
                const menu = menuAt(m)
                for (let i = 0; i < menu.count; ++i) {
                    const row = menu.itemAt(i)
                    if (!row || !row.keyText)
                        continue
                    let key = null
                    for (let c = 0; c < row.children.length; ++c)
                        if (row.children[c].objectName === "keyLabel")
                            key = row.children[c]
                    const title = row.leftPadding + row.contentItem.implicitWidth
                    if (row.implicitWidth < title + 16 + key.implicitWidth + 12)
                        return row.text
                }
            }
            return "every key fits"
        })())";
    EXPECT_EQ(onMenuBar(keyRowsFit).toString(), "every key fits") << "the row whose key runs into its title";

    // Photographed for scripts/screenshots.sh, with the menu bar.
    if (const QString shots = qEnvironmentVariable("HALCYONITE_SCREENSHOT_UI_DIR"); !shots.isEmpty()) {
        window.resize(1100, 760);
        for (const bool dark : {false, true}) {
            store->setUiAppearanceMode(dark ? UIAppearanceMode::dark : UIAppearanceMode::light);
            // The colours glide to the new appearance: photographed at rest.
            EXPECT_TRUE(testing::waitForStillPicture(&window));
            EXPECT_TRUE(window.grabWindow().save(
                QStringLiteral("%1/main-window-%2.png").arg(shots, dark ? "dark" : "light")));
        }
    }

    // Picking a row runs its action: the theme submenu's "Net".
    onMenuBar("menuAt(1).itemAt(4).subMenu.itemAt(16).triggered()");
    EXPECT_EQ(store->theme(), FluidTheme::net);
}

TEST_F(MainWindowContentTest, AutopilotAndAboutKeysWorkInTheWindowAndTheMenuFollows)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs Qt on X";
    auto keyboard = XTestKeyboard::open();
    ASSERT_TRUE(keyboard);
    store->setTheme(FluidTheme::weather);
    store->setAutoPilotEnabled(false);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(test::processEventsUntil([&] { return window.isActive(); }));
    const QString autopilotRow = "menuAt(1).itemAt(menuAt(1).count - 1).text";
    ASSERT_EQ(onMenuBar(autopilotRow).toString(), "Enable Autopilot");

    keyboard->chord({XTestKeyboard::leftCtrl, XTestKeyboard::leftShift}, xKeyA);
    keyboard->sync();
    ASSERT_TRUE(test::processEventsUntil([&] { return store->autoPilotEnabled(); }));
    EXPECT_TRUE(test::processEventsUntil([&] { return onMenuBar(autopilotRow).toString() == "Disable Autopilot"; }))
        << onMenuBar(autopilotRow).toString().toStdString();

    keyboard->chord({XTestKeyboard::leftCtrl}, xKeyComma);
    keyboard->sync();
    ASSERT_TRUE(test::processEventsUntil([&] { return !called.empty(); }));
    EXPECT_EQ(called, std::vector<std::string>{"showAbout"}) << "one key, one action";
}

// Closed, the window lets its view and QML engine go (the window's state
// stays); shown again, a new view shows the page and the sheet the old one
// showed.
// The view is made, then put into the already shown window: its coming on
// screen still starts the getting-started guide where it was left, on the
// page of that step, each time the window opens.
TEST_F(MainWindowContentTest, TheGuideShowsWhenTheWindowOpensUntilItIsFinished)
{
    ui::MainWindowState& state = content->state();
    state.setOnboardingCompleted(false);
    state.setOnboardingCurrentStepRawValue(2);
    window.resize(1100, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto guideShown = [&state] { return state.onboardingVisible(); };
    EXPECT_TRUE(test::processEventsUntil(guideShown)) << "the guide did not start on the first opening";
    EXPECT_EQ(state.onboardingStep(), ui::MainWindowState::OnboardingStep::SceneLibrary);
    EXPECT_EQ(state.selectedPanel(), ui::MainWindowState::PanelSelection::SceneLibrary);

    // Hidden, as closing it does, then opened again from the tray.
    state.setOnboardingVisible(false);
    window.close();
    ASSERT_TRUE(test::processEventsUntil([&] { return content->view() == nullptr; }));
    window.show();
    EXPECT_TRUE(test::processEventsUntil(guideShown)) << "the guide did not come back on reopening";

    state.finishOnboarding();
    window.close();
    ASSERT_TRUE(test::processEventsUntil([&] { return content->view() == nullptr; }));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(state.onboardingVisible()) << "a finished guide came back";
}

TEST_F(MainWindowContentTest, AClosedWindowLetsItsViewGoAndShowsTheSamePageWhenOpenedAgain)
{
    window.resize(1100, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ui::MainWindowState& state = content->state();
    state.setShowGlobalSettings(true);
    state.setShowResetConfirmation(true);
    const auto shownOn = [](QQuickItem* view) {
        QQuickItem* settings = view ? view->findChild<QQuickItem*>(QStringLiteral("settingsPage")) : nullptr;
        // A popup, not an item.
        QObject* sheet = view ? view->findChild<QObject*>(QStringLiteral("resetModeSheet")) : nullptr;
        return settings && sheet && settings->isVisible() && sheet->property("opened").toBool();
    };
    ASSERT_TRUE(test::processEventsUntil([&] { return shownOn(content->view()); }));

    const QPointer<QQuickItem> first = content->view();
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(test::processEventsUntil([&] { return first.isNull(); })) << "the view kept while closed";
    EXPECT_EQ(content->view(), nullptr);
    EXPECT_TRUE(state.showGlobalSettings());
    EXPECT_TRUE(state.showResetConfirmation());

    window.show();
    ASSERT_TRUE(content->view()) << "made again before the window draws";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(content->view()->size(), QSizeF(1100, 760));
    EXPECT_TRUE(test::processEventsUntil([&] { return shownOn(content->view()); }));
    EXPECT_EQ(onMenuBar("count").toInt(), 3);

    // Hidden and shown again within one turn of the event loop: the view is
    // kept, not let go under the shown window.
    const QPointer<QQuickItem> second = content->view();
    window.hide();
    window.show();
    // The release the hide queued has had its turn once a call queued after
    // it has run.
    bool turned = false;
    QMetaObject::invokeMethod(&window, [&] { turned = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return turned; }));
    EXPECT_EQ(content->view(), second.data());
}

// Qt's shader compiler keeps 7 MB of static data resident from the moment
// it is loaded until the process ends: a window that had it loaded (the
// graphical effects module's shadows did, compiling their blur at run time)
// would leave that behind for as long as the wallpaper runs after the window
// closes. Every page with shadows and glows is shown here: the themes'
// cards, the power button, the settings' toggles.
TEST_F(MainWindowContentTest, AWindowShownAndClosedLeavesNoShaderCompilerLoaded)
{
    const auto compilerLoaded = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6ShaderTools");
    };
    ASSERT_FALSE(compilerLoaded());
    window.resize(1100, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(testing::waitForFrame(&window));
    content->state().setShowGlobalSettings(true);
    ASSERT_TRUE(test::processEventsUntil([&] {
        QQuickItem* settings = content->view()->findChild<QQuickItem*>(QStringLiteral("settingsPage"));
        return settings && settings->isVisible();
    }));
    ASSERT_TRUE(testing::waitForFrame(&window));
    window.close();
    ASSERT_TRUE(test::processEventsUntil([&] { return content->view() == nullptr; }));
    EXPECT_FALSE(compilerLoaded());
}

// A machine missing a QML module the view imports: the window opens empty
// and says why, rather than taking the wallpaper down with it.
TEST_F(MainWindowContentTest, AViewThatDoesNotLoadIsLoggedAndLeavesTheWindowEmpty)
{
    const QString broken = home.path() + "/BrokenView.qml";
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import Halcyonite.NotInstalled\nimport QtQuick\nItem {}\n");
    file.close();
    MainWindow emptyWindow;
    MainWindowContent::Parts parts{emptyWindow, *store, *library, *defaults, commands.get()};
    parts.view = QUrl::fromLocalFile(broken);
    MainWindowContent brokenContent(parts);

    ::testing::internal::CaptureStderr();
    emptyWindow.resize(600, 400);
    emptyWindow.show();
    const bool exposed = QTest::qWaitForWindowExposed(&emptyWindow);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(exposed);
    EXPECT_EQ(brokenContent.view(), nullptr);
    EXPECT_NE(logged.find("the main window's view cannot be loaded"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Halcyonite.NotInstalled"), std::string::npos) << logged;

    // Closed and opened again, it tries again and fails as quietly.
    emptyWindow.close();
    emptyWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&emptyWindow));
    EXPECT_EQ(brokenContent.view(), nullptr);
}

} // namespace
} // namespace halcyonite
