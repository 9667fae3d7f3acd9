/*
 * Checks how the application tells its main window apart from its other windows. The first two
 * tests feed hand-built traits to the candidate and stray rules, so that sizes and flags can sit
 * exactly on a limit. The third checks that the same traits are read correctly from real windows,
 * and the last runs the whole choice through the lifecycle object on shown windows, including a
 * close and a second showing.
 */
#include "app/ApplicationLifecycle.h"
#include "app/MainWindow.h"
#include "app/MainWindowCandidates.h"
#include "platform/DesktopWindowHints.h"
#include "platform/SettingsFile.h"
#include "support/TempHome.h"

#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace halcyonite {
namespace {

// Sets just the title and frame; the other traits keep their defaults, which must describe an
// ordinary window (normal level, no sheet, takes the mouse) for the plain rows below to qualify.
// Tests flip single flags on the result.
WindowTraits window(QString title, QRect frame)
{
    WindowTraits traits;
    traits.title = std::move(title);
    traits.frame = frame;
    return traits;
}

TEST(MainWindowCandidates, WhoQualifiesAndInWhatOrder)
{
    // Larger than every plain row, so if the sheet flag were ignored this window would come right
    // after the titled one.
    auto dialog = window("", {0, 0, 1200, 800});
    dialog.sheet = true;
    auto desktop = window("", {0, 0, 1920, 1080});
    desktop.ignoresMouse = true;
    // Carries the title that lets even a 100 x 100 window qualify, which shows that the level
    // excludes a window before its title counts.
    auto menu = window("Halcyonite", {0, 0, 300, 300});
    menu.normalLevel = false;
    const std::vector<WindowTraits> windows{
        window("", {0, 0, 900, 10}),            // 0: 900 wide
        window("", {0, 0, 899, 599}),           // 1: too small
        window("", {0, 0, 10, 600}),            // 2: 600 tall
        window("Halcyonite", {0, 0, 100, 100}), // 3: titled, however small
        window("", {0, 0, 90, 100}),            // 4: too small
        window("", {0, 0, 1000, 700}),          // 5: the largest
        window("", {0, 0, 100, 90}),            // 6: too small
        dialog,                                 // 7
        desktop,                                // 8
        menu,                                   // 9
        window("", {0, 0, 6000, 1}),            // 10: area 6000, as large as 2
        window("Other", {0, 0, 950, 0}),        // 11: another title counts as none
    };
    // The titled window leads, then area decides: 1000 x 700 = 700000, 900 x 10 = 9000, 10 x 600 =
    // 6000, 6000 x 1 = 6000, 950 x 0 = 0. Rows 2 and 10 tie and must keep their input order.
    const std::vector<std::size_t> expected{3, 5, 0, 2, 10, 11};
    EXPECT_EQ(mainWindowCandidates(windows), expected);
    EXPECT_TRUE(mainWindowCandidates({}).empty());
    EXPECT_TRUE(compareMainWindowCandidates(windows[3], windows[5]));
    EXPECT_FALSE(compareMainWindowCandidates(windows[5], windows[3]));
    EXPECT_FALSE(compareMainWindowCandidates(windows[2], windows[10])) << "equal areas";
}

TEST(MainWindowCandidates, Strays)
{
    auto sheet = window("", {0, 0, 100, 100});
    sheet.sheet = true;
    auto desktop = window("", {0, 0, 100, 100});
    desktop.ignoresMouse = true;
    struct Row {
        WindowTraits traits;
        bool stray;
    };
    // Both sides must be at most 650: one pixel more on either side is enough to spare a window,
    // as is a title or either flag.
    const Row table[] = {
        {window("", {0, 0, 650, 650}), true},
        {window("", {0, 0, 651, 100}), false},
        {window("", {0, 0, 100, 651}), false},
        {window("x", {0, 0, 10, 10}), false},
        {sheet, false},
        {desktop, false},
    };
    for (const auto& row : table)
        EXPECT_EQ(isStrayWindow(row.traits), row.stray) << row.traits.frame.width() << "x" << row.traits.frame.height();
}

TEST(MainWindowCandidates, TraitsOfRealWindows)
{
    QWindow plain;
    plain.setTitle("Halcyonite");
    plain.resize(700, 500);
    QWindow desktop;
    desktop.setFlags(platform::DesktopWindowHints::windowFlags());
    QWindow popup;
    popup.setFlags(Qt::Popup);
    QWindow dialog;
    dialog.setFlags(Qt::Dialog);
    QWindow child;
    // No dialog flag is set here, so the transient parent alone has to make this window a sheet.
    child.setTransientParent(&plain);

    const auto traits = WindowTraits::of(plain);
    EXPECT_EQ(traits.title, "Halcyonite");
    EXPECT_TRUE(traits.normalLevel && !traits.ignoresMouse && !traits.sheet);
    EXPECT_EQ(traits.frame.size(), QSize(700, 500));
    EXPECT_TRUE(WindowTraits::of(desktop).ignoresMouse);
    EXPECT_FALSE(WindowTraits::of(desktop).normalLevel);
    EXPECT_FALSE(WindowTraits::of(popup).normalLevel);
    EXPECT_TRUE(WindowTraits::of(dialog).sheet);
    EXPECT_TRUE(WindowTraits::of(child).sheet);
}

// The delegate over the application's real windows.
TEST(MainWindowCandidates, NormalisingPicksHidesAndKeeps)
{
    test::TempHome home;
    platform::SettingsFile defaults((home.path() + "/settings.plist").toStdString());
    LifecycleDependencies dependencies;
    dependencies.settingsFile = &defaults;
    dependencies.sceneLibrary.libraryDirectory = (home.dataHome() + "/SceneLibrary").toStdString();
    // Receives a pointer to the settings file, which is declared earlier and therefore destroyed
    // later.
    ApplicationLifecycle delegate(std::move(dependencies));

    const auto shown = [](QRect geometry, QString title = {}) {
        auto w = std::make_unique<QWindow>();
        w->setGeometry(geometry);
        w->setTitle(title);
        w->show();
        return w;
    };
    auto large = shown({0, 0, 1000, 700});
    auto stray = shown({0, 0, 650, 650});
    // Fits neither rule: 651 is too wide for a stray, while under 900 wide and 600 tall is too
    // small for a candidate. It must therefore stay visible.
    auto wide = shown({0, 0, 651, 100});
    MainWindow main;
    main.show();

    delegate.showMainWindow(true);
    EXPECT_EQ(delegate.primaryWindow(), &main);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(large->isVisible()) << "another candidate is hidden";
    EXPECT_FALSE(stray->isVisible());
    EXPECT_TRUE(wide->isVisible());

    // Closing only hides it; showing brings the same window back.
    main.close();
    EXPECT_FALSE(main.isVisible());
    delegate.showMainWindow(true);
    EXPECT_EQ(delegate.primaryWindow(), &main);
    EXPECT_TRUE(main.isVisible());
}

} // namespace
} // namespace halcyonite
