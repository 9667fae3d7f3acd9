#include "app/MainWindow.h"
#include "app/MainWindowCommands.h"
#include "app/MainWindowMenus.h"
#include "app/TrayMenu.h"
#include "platform/DesktopWindowHints.h"
#include "SettingsStoreOnFile.h"
#include "support/XTestKeyboard.h"

#include <QGuiApplication>
#include <QSignalSpy>

namespace halcyonite {
namespace {

using test::XTestKeyboard;

// Key codes of the test X server's evdev keymap.
constexpr std::uint8_t xKeyA = 30 + 8;
constexpr std::uint8_t xKeyQ = 16 + 8;
constexpr std::uint8_t xKeyComma = 51 + 8;
constexpr std::uint8_t xKeyF10 = 68 + 8;

class MainWindowMenusTest : public test::SettingsStoreOnFile {
protected:
    MainWindowMenus makeMenus(SettingsStore& store, QWindow* window = nullptr)
    {
        auto record = [this](std::string name) { return [this, name] { called.push_back(name); }; };
        return MainWindowMenus(store, record("checkForUpdates"), record("showAbout"), record("quit"), window);
    }

    std::vector<std::string> called;
};

QStringList titles(const std::vector<TrayMenuItem>& rows)
{
    QStringList out;
    for (const TrayMenuItem& row : rows)
        out << row.title;
    return out;
}

TEST_F(MainWindowMenusTest, MenusInOrderWithTheirKeysAndActions)
{
    auto store = makeStore();
    const auto menus = makeMenus(*store).menus();
    ASSERT_EQ(titles(menus), QStringList({"Halcyonite", "Controls", "Window"}));

    // Where a settings item would be, About with its key; no new-window item.
    const auto& application = menus[0].children;
    ASSERT_EQ(titles(application), QStringList({"About Halcyonite", "", "Quit Halcyonite"}));
    EXPECT_EQ(application[0].keyEquivalent, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(application[2].keyEquivalent, QKeySequence(Qt::CTRL | Qt::Key_Q));

    const auto& controls = menus[1].children;
    EXPECT_EQ(titles(controls), QStringList({"Pause", "", "Appearance", "", "Theme", "", "Enable Autopilot"}));
    EXPECT_TRUE(controls[0].toolTip.isEmpty()) << "only the tray's Pause shows the shortcut";
    EXPECT_FALSE(TrayMenu(*store, {}, {}, {}, {}, {}).items()[0].toolTip.isEmpty());

    const auto& window = menus[2].children;
    ASSERT_GE(window.size(), 6u);
    EXPECT_EQ(titles({window.begin(), window.begin() + 3}),
              QStringList({"Minimize", "Maximize", "Raise All Windows"}));
    EXPECT_TRUE(window[window.size() - 3].isSeparator);
    const TrayMenuItem& updates = window[window.size() - 2];
    const TrayMenuItem& about = window.back();
    EXPECT_EQ(updates.title, QStringLiteral("Check for Updates\u2026"));
    EXPECT_EQ(about.title, "About Halcyonite");
    EXPECT_TRUE(updates.keyEquivalent.isEmpty());
    EXPECT_TRUE(about.keyEquivalent.isEmpty());

    for (const TrayMenuItem* row : {&application[0], &application[2], &updates, &about})
        row->action();
    EXPECT_EQ(called, (std::vector<std::string>{"showAbout", "quit", "checkForUpdates", "showAbout"}));
}

// Real presses in the focused main window: Ctrl+Shift+A switches autopilot
// (both menus then read the other title), Ctrl+, opens About, Ctrl+Q quits.
TEST_F(MainWindowMenusTest, KeysWorkInTheMainWindow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs Qt on X";
    auto keyboard = XTestKeyboard::open();
    ASSERT_TRUE(keyboard);
    auto store = makeStore();
    store->setTheme(Theme::weather); // a theme whose autopilot can be switched off
    store->setAutoPilotEnabled(false);
    const MainWindowMenus menus = makeMenus(*store);
    MainWindow window;
    menus.installShortcuts(window);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(test::processEventsUntil([&] { return window.isActive(); }));

    auto titlesNow = [&] {
        return std::pair{menus.menus()[1].children.back().title,
                         TrayMenu(*store, {}, {}, {}, {}, {}).items()[10].title};
    };
    keyboard->chord({XTestKeyboard::leftCtrl, XTestKeyboard::leftShift}, xKeyA);
    keyboard->sync();
    ASSERT_TRUE(test::processEventsUntil([&] { return store->autoPilotEnabled(); }));
    EXPECT_EQ(titlesNow(), std::pair(QString("Disable Autopilot"), QString("Disable Autopilot")));
    keyboard->chord({XTestKeyboard::leftCtrl, XTestKeyboard::leftShift}, xKeyA);
    keyboard->sync();
    ASSERT_TRUE(test::processEventsUntil([&] { return !store->autoPilotEnabled(); }));
    EXPECT_EQ(titlesNow(), std::pair(QString("Enable Autopilot"), QString("Enable Autopilot")));

    keyboard->chord({XTestKeyboard::leftCtrl}, xKeyComma);
    keyboard->sync();
    ASSERT_TRUE(test::processEventsUntil([&] { return called.size() == 1; }));
    keyboard->chord({XTestKeyboard::leftCtrl}, xKeyQ);
    keyboard->sync();
    ASSERT_TRUE(test::processEventsUntil([&] { return called.size() == 2; }));
    EXPECT_EQ(called, (std::vector<std::string>{"showAbout", "quit"}));

    // A plain A types; it switches nothing.
    keyboard->tap(xKeyA);
    keyboard->sync();
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(store->autoPilotEnabled());
    EXPECT_EQ(called.size(), 2u);
}

// The Window menu's rows act on the main window and list our shown windows
// (not the wallpaper's desktop windows), the active one marked; picking one
// brings it forward.
TEST_F(MainWindowMenusTest, TheWindowMenuArrangesAndListsOurWindows)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs Qt on X";
    auto store = makeStore();
    MainWindow window;
    const MainWindowMenus menus = makeMenus(*store, &window);
    QWindow other;
    other.setTitle("Another Window");
    other.resize(200, 100);
    QWindow desktop;
    desktop.setTitle("Wallpaper");
    desktop.setFlags(platform::DesktopWindowHints::windowFlags());
    QWindow untitled;
    for (QWindow* shown : {static_cast<QWindow*>(&window), &other, &desktop, &untitled})
        shown->show();
    window.requestActivate();
    ASSERT_TRUE(test::processEventsUntil([&] { return window.isActive(); }));

    const auto rows = [&] { return menus.menus()[2].children; };
    const auto row = [&](const QString& title) {
        for (const TrayMenuItem& item : rows())
            if (item.title.trimmed() == title || item.title == title)
                return item;
        return TrayMenuItem{};
    };
    QStringList listed;
    for (const TrayMenuItem& item : rows())
        if (item.title.contains("Halcyonite") || item.title.contains("Window") || item.title.contains("Wallpaper"))
            listed << item.title;
    EXPECT_EQ(listed, QStringList({"Raise All Windows", QStringLiteral("\u2713 Halcyonite"), "    Another Window",
                                   "About Halcyonite"}));

    ASSERT_TRUE(row("Another Window").action);
    row("Another Window").action();
    EXPECT_TRUE(test::processEventsUntil([&] { return other.isActive(); }));
    EXPECT_TRUE(row("\u2713 Another Window").isChecked);

    row("Maximize").action();
    EXPECT_TRUE(window.windowStates().testFlag(Qt::WindowMaximized));
    ASSERT_TRUE(row("Restore").action) << "a maximized window offers Restore";
    row("Restore").action();
    EXPECT_FALSE(window.windowStates().testFlag(Qt::WindowMaximized));
    row("Minimize").action();
    EXPECT_TRUE(window.windowStates().testFlag(Qt::WindowMinimized));
    row("Raise All Windows").action();
    EXPECT_FALSE(window.windowStates().testFlag(Qt::WindowMinimized));
    EXPECT_TRUE(test::processEventsUntil([&] { return window.isActive(); }));

    // Closed (hidden), the main window comes back with Raise All Windows.
    window.close();
    ASSERT_FALSE(window.isVisible());
    row("Raise All Windows").action();
    EXPECT_TRUE(window.isVisible());
}

// The bar's table as its QML reads it. What a setting changes is told as
// the same rows saying something else, so the bar updates them where they
// stand; only rows that come or go (a window opens) build the menus again.
// Each object a bar makes is an object a screen reader hears of.
TEST_F(MainWindowMenusTest, ASettingChangeUpdatesTheRowsAndOnlyNewRowsRebuildTheMenus)
{
    auto store = makeStore();
    store->setTheme(Theme::weather); // a theme whose autopilot can be switched
    MainWindowCommands commands(*store, makeMenus(*store));
    QSignalSpy rebuilt(&commands, &MainWindowCommands::menusChanged);
    QSignalSpy updated(&commands, &MainWindowCommands::rowsChanged);
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"autopilot", [&] { store->setAutoPilotEnabled(!store->autoPilotEnabled()); }},
        {"an appearance choice",
         [&] {
             store->setUiAppearanceMode(store->uiAppearanceMode() == UIAppearanceMode::light ? UIAppearanceMode::dark
                                                                                             : UIAppearanceMode::light);
         }},
        {"pause", [&] { store->setIsEnabled(!store->isEnabled()); }},
        {"a theme choice", [&] { store->setTheme(Theme::net); }},
        {"the same theme again", [&] { store->setTheme(Theme::net); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<MainWindowMenu> before = commands.menus();
        const qsizetype updates = updated.size();
        c.change();
        test::processEventsUntil([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_EQ(rebuilt.size(), 0) << "the menus were built again";
        EXPECT_EQ(updated.size(), updates + (commands.menus() == before ? 0 : 1));
        EXPECT_TRUE(sameLayout(commands.menus(), before));
    }
    EXPECT_EQ(updated.size(), 4) << "every change but the repeated choice is told once";

    // A window shown adds a row to the Window menu's list.
    MainWindow window;
    const MainWindowMenus arranging = makeMenus(*store, &window);
    MainWindowCommands withWindow(*store, arranging);
    QSignalSpy windowRebuilt(&withWindow, &MainWindowCommands::menusChanged);
    QWindow other;
    other.setTitle("Another Window");
    other.resize(200, 100);
    other.show();
    window.show();
    EXPECT_TRUE(test::processEventsUntil([&] { return windowRebuilt.size() > 0; }));
}

// A one-of-many choice reads by its plain name, checkable, the current one
// checked; the tray keeps its marked titles.
TEST_F(MainWindowMenusTest, AChoiceRowIsNamedByItsNameAndMarkedByItsState)
{
    auto store = makeStore();
    store->setUiAppearanceMode(UIAppearanceMode::light);
    store->setTheme(Theme::tide);
    MainWindowCommands commands(*store, makeMenus(*store));
    const QList<MainWindowMenuRow> controls = commands.menus()[1].rows;
    const QList<MainWindowMenuRow> appearance = controls[2].children;
    ASSERT_EQ(appearance.size(), 2);
    EXPECT_EQ(appearance[0].title, "Dark");
    EXPECT_EQ(appearance[1].title, "Light");
    EXPECT_TRUE(appearance[0].checkable && appearance[1].checkable);
    EXPECT_FALSE(appearance[0].checked);
    EXPECT_TRUE(appearance[1].checked);
    QStringList checked;
    for (const MainWindowMenuRow& row : controls[4].children) {
        EXPECT_TRUE(row.checkable) << row.title.toStdString();
        EXPECT_EQ(row.title, row.title.trimmed());
        EXPECT_FALSE(row.title.contains(u'\u2713')) << row.title.toStdString();
        if (row.checked)
            checked << row.title;
    }
    EXPECT_EQ(checked, QStringList{"Tide"});
    for (const MainWindowMenuRow& row : controls)
        EXPECT_FALSE(row.checkable) << row.title.toStdString() << " is a command or a submenu, not a choice";
    EXPECT_EQ(makeMenus(*store).menus()[1].children[2].children[1].title, QStringLiteral("\u2713 Light"));
}

// A picked row runs after the call that picked it returns: a screen
// reader's press is such a call, and About opens a modal dialog.
TEST_F(MainWindowMenusTest, APickedRowRunsAfterThePickReturns)
{
    auto store = makeStore();
    MainWindowCommands commands(*store, makeMenus(*store));
    const auto pathOf = [&](int menu, const QString& title) {
        // A copy held for the loop: the list the call returns would be gone.
        const QList<MainWindowMenu> menus = commands.menus();
        for (const MainWindowMenuRow& row : menus[menu].rows)
            if (row.title == title)
                return row.path;
        return QString();
    };
    const struct {
        QString path;
        const char* action;
    } rows[] = {{pathOf(0, TrayMenu::aboutTitle()), "showAbout"},
                {pathOf(2, TrayMenu::checkForUpdatesTitle()), "checkForUpdates"},
                {pathOf(2, TrayMenu::aboutTitle()), "showAbout"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        called.clear();
        ASSERT_TRUE(commands.trigger(row.path));
        EXPECT_TRUE(called.empty()) << "ran inside the pick";
        EXPECT_TRUE(test::processEventsUntil([&] { return !called.empty(); }));
        EXPECT_EQ(called, std::vector<std::string>{row.action});
    }
    EXPECT_FALSE(commands.trigger("0/1")) << "a separator";
    EXPECT_FALSE(commands.trigger("9"));
}

// F10 in the main window asks the bar for its first menu, whatever item
// has the keyboard; with a modifier it is not the bar's key.
TEST_F(MainWindowMenusTest, F10InTheMainWindowAsksForTheMenuBar)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs Qt on X";
    auto keyboard = XTestKeyboard::open();
    ASSERT_TRUE(keyboard);
    auto store = makeStore();
    MainWindow window;
    MainWindowCommands commands(*store, makeMenus(*store, &window));
    QSignalSpy asked(&commands, &MainWindowCommands::menuKeyPressed);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(test::processEventsUntil([&] { return window.isActive(); }));
    keyboard->tap(xKeyF10);
    keyboard->sync();
    EXPECT_TRUE(test::processEventsUntil([&] { return asked.size() == 1; }));
    keyboard->chord({XTestKeyboard::leftCtrl}, xKeyF10);
    keyboard->sync();
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(asked.size(), 1);
}

} // namespace
} // namespace halcyonite
