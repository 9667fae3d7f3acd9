#include "app/MainWindowMenus.h"
#include "app/TrayMenu.h"
#include "app/TrayIcon.h"
#include "app/TrayIconVisibility.h"
#include "SettingsStoreOnFile.h"
#include "engine/WallpaperStatus.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QMenu>
#include <QSignalSpy>
#include <QHelpEvent>
#include <QToolTip>

namespace halcyonite {
namespace {

using TrayIconTest = test::SettingsStoreOnFile;

TEST_F(TrayIconTest, TrayIconFollowsTheSettingWrittenByTheStore)
{
    auto store = makeStore();
    TrayIconVisibility binding(*defaults, *store);
    QSignalSpy changed(&binding, &TrayIconVisibility::isInsertedChanged);
    EXPECT_TRUE(binding.isInserted()) << "shown by default";

    store->setShowTrayIcon(false);
    EXPECT_FALSE(binding.isInserted());
    store->setShowTrayIcon(false); // the store notifies again; the icon does not change again
    store->setShowTrayIcon(true);
    EXPECT_TRUE(binding.isInserted());
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(TrayIconTest, TrayIconStartsFromTheStoredSetting)
{
    seeded = {{"show_menu_bar_icon_enabled", false}};
    auto store = makeStore();
    TrayIconVisibility binding(*defaults, *store);
    EXPECT_FALSE(binding.isInserted());
}

// The icon taken away from the tray side: stored, handed to the store, and
// with the taskbar button hidden too, the store brings that button back.
TEST_F(TrayIconTest, RemovingTheIconFromTheTraySideReachesTheStore)
{
    seeded = {{"show_dock_icon_enabled", false}};
    auto store = makeStore();
    TrayIconVisibility binding(*defaults, *store);
    QSignalSpy changed(&binding, &TrayIconVisibility::isInsertedChanged);

    binding.setInserted(false);
    binding.setInserted(false);

    EXPECT_FALSE(binding.isInserted());
    EXPECT_EQ(changed.count(), 1) << "the same value twice changes once";
    EXPECT_FALSE(store->showTrayIcon());
    EXPECT_TRUE(store->showTaskbarButton()) << "never both icons hidden";
    EXPECT_EQ(defaults->boolValue("show_menu_bar_icon_enabled"), false);
}

class TrayMenuTest : public TrayIconTest {
protected:
    TrayMenu makeContent(SettingsStore& store)
    {
        auto record = [this](std::string name) { return [this, name] { called.push_back(name); }; };
        return TrayMenu(store, record("openHalcyonite"), record("disableTrayIcon"), record("checkForUpdates"),
                        record("showAbout"), record("quit"));
    }

    // The tray icon of `store`, its menu open near the top left corner of
    // the screen; null when it did not open.
    QMenu* openTrayMenu(SettingsStore& store)
    {
        binding = std::make_unique<TrayIconVisibility>(*defaults, store);
        icon = std::make_unique<TrayIcon>(*binding, makeContent(store));
        QMenu* menu = icon->trayIcon().contextMenu();
        if (!menu)
            return nullptr;
        menu->popup(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(40, 30));
        return QTest::qWaitForWindowExposed(menu) ? menu : nullptr;
    }

    std::vector<std::string> called;
    std::unique_ptr<TrayIconVisibility> binding;
    std::unique_ptr<TrayIcon> icon;
};

TEST_F(TrayMenuTest, EntriesInOrderWithTheirActions)
{
    auto store = makeStore();
    const TrayMenu content = makeContent(*store);
    const auto items = content.items();

    struct Expected {
        QString title;
        const char* action; // null: a separator, a submenu or a settings entry
        QKeySequence key = {};
    };
    const Expected expected[] = {
        {"Pause", nullptr},
        {"", nullptr},
        {"Appearance", nullptr},
        {"", nullptr},
        {"Theme", nullptr},
        {"", nullptr},
        {"Open Halcyonite", "openHalcyonite"},
        {"", nullptr},
        {"Hide Tray Icon", "disableTrayIcon"},
        {"", nullptr},
        {"Enable Autopilot", nullptr, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
        {"", nullptr},
        {"About Halcyonite", "showAbout", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {QStringLiteral("Check for Updates\u2026"), "checkForUpdates"},
        {"Quit Halcyonite", "quit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].title, expected[i].title) << "entry " << i;
        EXPECT_EQ(items[i].isSeparator, expected[i].title.isEmpty()) << "entry " << i;
        EXPECT_EQ(items[i].keyEquivalent, expected[i].key) << "entry " << i;
        if (!expected[i].action)
            continue;
        called.clear();
        items[i].action();
        EXPECT_EQ(called, std::vector<std::string>{expected[i].action}) << "entry " << i;
    }
    EXPECT_TRUE(items[2].isSubmenu());
    EXPECT_TRUE(items[4].isSubmenu());
}

// Pause reaches the engine through the snapshot; the entry then reads Start.
TEST_F(TrayMenuTest, PauseTogglesTheWallpaperThroughTheSnapshot)
{
    auto store = makeStore();
    const TrayMenu content = makeContent(*store);
    EXPECT_EQ(content.items()[0].toolTip, store->pauseResumeShortcut().displayString());

    content.items()[0].action();
    EXPECT_FALSE(store->isEnabled());
    EXPECT_FALSE(store->latestSnapshot()->isEnabled);
    EXPECT_EQ(content.items()[0].title, "Start");

    content.items()[0].action();
    EXPECT_TRUE(store->latestSnapshot()->isEnabled);
    EXPECT_EQ(content.items()[0].title, "Pause");
    EXPECT_TRUE(called.empty());
}

QStringList titles(const QMenu& menu)
{
    QStringList out;
    for (const QAction* action : menu.actions())
        out << (action->isSeparator() ? QStringLiteral("--") : action->text());
    return out;
}

// The menu the tray shows, built from the rows: submenus with their choices,
// tool tips and keys; picking a choice writes the setting, and opening the
// menu again shows the new state in place of the old submenus.
TEST_F(TrayMenuTest, TheTrayMenuShowsTheRowsAndFollowsTheSettings)
{
    auto store = makeStore();
    store->setTheme(Theme::weather);
    store->setUiAppearanceMode(UIAppearanceMode::dark);
    TrayIconVisibility binding(*defaults, *store);
    TrayIcon icon(binding, makeContent(*store));
    QMenu* menu = icon.trayIcon().contextMenu();
    ASSERT_NE(menu, nullptr);

    EXPECT_EQ(titles(*menu),
              QStringList({"Pause", "--", "Appearance", "--", "Theme", "--", "Open Halcyonite", "--", "Hide Tray Icon",
                           "--", "Enable Autopilot", "--", "About Halcyonite",
                           QStringLiteral("Check for Updates\u2026"), "Quit Halcyonite"}));
    EXPECT_EQ(menu->actions()[0]->toolTip(), store->pauseResumeShortcut().displayString());
    EXPECT_EQ(menu->actions()[10]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    EXPECT_EQ(titles(*menu->actions()[2]->menu()), QStringList({QStringLiteral("\u2713 Dark"), "    Light"}));
    QPointer<QMenu> theme = menu->actions()[4]->menu();
    ASSERT_TRUE(theme);
    ASSERT_EQ(theme->actions().size(), 17);
    EXPECT_EQ(theme->actions()[1]->text(), QStringLiteral("\u2713 Weather"));
    EXPECT_EQ(theme->actions()[5]->text(), "    Liquid Glass");

    theme->actions()[5]->trigger();
    menu->actions()[2]->menu()->actions()[1]->trigger();
    EXPECT_EQ(store->theme(), Theme::liquidGlass);
    EXPECT_EQ(store->uiAppearanceMode(), UIAppearanceMode::light);

    EXPECT_TRUE(menu->actions()[10]->isEnabled());

    menu->popup(QPoint(0, 0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(theme.isNull()) << "the previous build's submenus are gone";
    EXPECT_EQ(menu->findChildren<QMenu*>().size(), 2);
    EXPECT_EQ(titles(*menu->actions()[2]->menu()), QStringList({"    Dark", QStringLiteral("\u2713 Light")}));
    EXPECT_EQ(menu->actions()[4]->menu()->actions()[1]->text(), "    Weather");
    EXPECT_EQ(menu->actions()[4]->menu()->actions()[5]->text(), QStringLiteral("\u2713 Liquid Glass"));
    menu->hide();

    // Tide keeps its autopilot on: the row is greyed and says why.
    menu->actions()[4]->menu()->actions()[13]->trigger();
    menu->popup(QPoint(0, 0));
    QAction* autopilot = menu->actions()[10];
    EXPECT_EQ(autopilot->text(), "Disable Autopilot");
    EXPECT_FALSE(autopilot->isEnabled());
    EXPECT_EQ(autopilot->toolTip(), "Tide always runs on autopilot.");
    EXPECT_EQ(autopilot->statusTip(), "Tide always runs on autopilot.");
    menu->hide();
}

// Resting the pointer on a tray row shows a tool tip only where the tip
// adds to the row, as the pause row's key does: a tip that repeated the
// row's own title came up over the row under it ("Check for Updates…"
// over "Quit Halcyonite").
TEST_F(TrayMenuTest, ARowShowsNoToolTipThatRepeatsItsTitle)
{
    auto store = makeStore();
    QMenu* menu = openTrayMenu(*store);
    ASSERT_NE(menu, nullptr);
    const QString key = store->pauseResumeShortcut().displayString();
    int looked = 0;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu() || !action->isEnabled())
            continue;
        SCOPED_TRACE(action->text().toStdString());
        const QPoint at = menu->actionGeometry(action).center();
        QHelpEvent help(QEvent::ToolTip, at, menu->mapToGlobal(at));
        QApplication::sendEvent(menu, &help);
        const std::string tip = QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
        if (action->text() == "Pause")
            EXPECT_EQ(tip, key.toStdString()) << "the pause row's tip is its key";
        else
            EXPECT_EQ(tip, "") << "a tip that says nothing the row does not";
        // A tip leaves after a moment: gone before the next row is asked.
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        ++looked;
    }
    EXPECT_GE(looked, 6);
    menu->hide();
}

// The open menu and, beside it, its open submenu (if any) as one picture at
// their places on the screen, over a plain backdrop.
QImage photograph(QMenu& menu, QMenu* submenu)
{
    QRect area = menu.geometry();
    if (submenu)
        area |= submenu->geometry();
    QImage picture(area.size().grownBy({0, 0, 24, 24}) * menu.devicePixelRatio(), QImage::Format_ARGB32);
    picture.setDevicePixelRatio(menu.devicePixelRatio());
    picture.fill(QColor(0x5B, 0x6B, 0x7B));
    QPainter painter(&picture);
    const QPoint origin = area.topLeft() - QPoint(12, 12);
    painter.drawPixmap(menu.pos() - origin, menu.grab());
    if (submenu)
        painter.drawPixmap(submenu->pos() - origin, submenu->grab());
    return picture;
}

// Colours other than the backdrop's: the menus' own drawing.
int drawnColours(const QImage& picture)
{
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            colours.insert(picture.pixel(x, y));
    return int(colours.size()) - 1;
}

// With HALCYONITE_SCREENSHOT_UI_DIR set (scripts/screenshots.sh ui), saves
// the picture there.
void saveScreenshot(const QImage& picture, const QString& name)
{
    const QString shots = qEnvironmentVariable("HALCYONITE_SCREENSHOT_UI_DIR");
    if (shots.isEmpty())
        return;
    QDir().mkpath(shots);
    EXPECT_TRUE(picture.save(shots + QLatin1Char('/') + name)) << name.toStdString();
}

// The tray menu open with its Theme submenu beside the Theme row, and the
// window's Controls menu, as the desktop shows them: each submenu opens next
// to its row and inside the screen, all seventeen themes visible.
// A run that cannot draw the wallpaper: the first row says so with the
// reason, greyed, in the menu the tray shows too, and picking it changes
// nothing; the other rows stay as they were.
TEST_F(TrayMenuTest, ARunThatCannotDrawTheWallpaperSaysSoInPlaceOfPause)
{
    auto store = makeStore();
    TrayMenu content = makeContent(*store);
    WallpaperStatus status;
    content.setWallpaperStatus(&status);
    EXPECT_EQ(content.items()[0].title, "Pause") << "drawn: the row pauses";

    status.setUndrawable(QStringLiteral("needs OpenGL 4.5; this system offers 3.3 (llvmpipe)"));
    const TrayMenuItem row = content.items()[0];
    EXPECT_EQ(row.title, "Wallpaper Not Running: needs OpenGL 4.5; this system offers 3.3 (llvmpipe)");
    EXPECT_FALSE(row.isEnabled);
    EXPECT_EQ(row.toolTip, status.notice());
    EXPECT_TRUE(status.notice().contains("needs OpenGL 4.5; this system offers 3.3 (llvmpipe)"));
    EXPECT_EQ(content.items()[2].title, "Appearance");

    TrayIconVisibility binding(*defaults, *store);
    TrayIcon icon(binding, std::move(content));
    QMenu* menu = icon.trayIcon().contextMenu();
    ASSERT_NE(menu, nullptr);
    QAction* first = menu->actions().value(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), row.title);
    EXPECT_FALSE(first->isEnabled());
    EXPECT_EQ(first->statusTip(), status.notice());
    first->trigger();
    EXPECT_TRUE(store->isEnabled()) << "a greyed row runs nothing";

    // Its reason is read whole on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    menu->popup(screen.topLeft() + QPoint(40, 30));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_TRUE(screen.contains(menu->geometry()));
    // Opening the menu builds its rows again.
    QAction* shown = menu->actions().value(0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), row.title);
    EXPECT_GE(menu->actionGeometry(shown).width(), menu->fontMetrics().horizontalAdvance(row.title));
    saveScreenshot(photograph(*menu, nullptr), QStringLiteral("tray-menu-wallpaper-undrawable.png"));
    menu->hide();
}

// What the tray menu shows a person on the screen: the Pause row with the
// pause key beside it (shown, never claimed: the global grab runs it), and,
// on a theme that keeps the autopilot on, the greyed Autopilot row's reason
// in a greyed line under it (a tray menu shows no tool tip over a greyed
// row); on another theme, no such line.
TEST_F(TrayMenuTest, ThePauseRowShowsItsKeyAndAGreyedRowItsReason)
{
    auto store = makeStore();
    store->setTheme(Theme::tide);
    QMenu* menu = openTrayMenu(*store);
    ASSERT_NE(menu, nullptr);

    QAction* pause = menu->actions().value(0);
    ASSERT_NE(pause, nullptr);
    const QString key = store->pauseResumeShortcut().displayString();
    EXPECT_EQ(pause->text(), "Pause");
    EXPECT_EQ(pause->shortcut().toString(QKeySequence::PortableText), key) << "what the menu draws as its key";
    EXPECT_EQ(pause->shortcutContext(), Qt::WidgetShortcut) << "the pause key is the global grab's alone";
    const QFontMetrics metrics = menu->fontMetrics();
    EXPECT_GE(menu->actionGeometry(pause).width(), metrics.horizontalAdvance("Pause") + metrics.horizontalAdvance(key));
    // A screen reader hears the row by its title, and the key as its key.
    QAccessible::setActive(true);
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(menu);
    ASSERT_TRUE(shown && shown->child(0));
    EXPECT_EQ(shown->child(0)->text(QAccessible::Name), "Pause");
    EXPECT_EQ(shown->child(0)->text(QAccessible::Accelerator), key);
    QAccessible::setActive(false);
    // Pressed while the menu is open, the key is not the menu's.
    QTest::keyClick(menu, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(store->isEnabled());

    QAction* autopilot = menu->actions().value(10);
    QAction* reason = menu->actions().value(11);
    ASSERT_TRUE(autopilot && reason);
    EXPECT_EQ(autopilot->text(), "Disable Autopilot");
    EXPECT_FALSE(autopilot->isEnabled());
    EXPECT_EQ(reason->text(), "Tide always runs on autopilot.");
    EXPECT_FALSE(reason->isEnabled());
    const QRect line = menu->actionGeometry(reason);
    EXPECT_TRUE(menu->rect().contains(line));
    EXPECT_GT(line.top(), menu->actionGeometry(autopilot).top()) << "under its row";
    EXPECT_GE(line.width(), metrics.horizontalAdvance(reason->text()));
    reason->trigger();
    EXPECT_TRUE(store->autoPilotEnabled());
    EXPECT_TRUE(called.empty()) << "the line picks nothing";
    saveScreenshot(photograph(*menu, nullptr), QStringLiteral("tray-menu-autopilot-reason.png"));
    menu->hide();

    store->setTheme(Theme::contour);
    menu->popup(menu->pos());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_TRUE(menu->actions().value(10)->isEnabled());
    EXPECT_TRUE(menu->actions().value(11)->isSeparator()) << "no reason where the row works";
    menu->hide();
}

TEST_F(TrayMenuTest, TheOpenMenusAsShown)
{
    auto store = makeStore();
    store->setTheme(Theme::contour);
    QMenu* menu = openTrayMenu(*store);
    ASSERT_NE(menu, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    QAction* themeRow = menu->actions()[4];
    QMenu* theme = themeRow->menu();
    ASSERT_NE(theme, nullptr);
    menu->setActiveAction(themeRow);
    const QRect row = menu->actionGeometry(themeRow).translated(menu->pos());
    theme->popup(QPoint(menu->geometry().right() + 1, row.top()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(theme));

    EXPECT_EQ(theme->geometry().left(), menu->geometry().right() + 1) << "beside the menu";
    EXPECT_TRUE(screen.contains(theme->geometry())) << "the whole submenu on the screen";
    for (QAction* choice : theme->actions())
        EXPECT_TRUE(theme->rect().contains(theme->actionGeometry(choice))) << choice->text().toStdString();
    const QImage tray = photograph(*menu, theme);
    EXPECT_GT(drawnColours(tray), 4);
    saveScreenshot(tray, QStringLiteral("tray-menu.png"));
    theme->hide();
    menu->hide();

    const auto rows = MainWindowMenus(
                          *store, [] {}, [] {}, [] {})
                          .menus();
    ASSERT_EQ(rows[1].title, "Controls");
    QMenu controls;
    TrayIcon::fillMenu(controls, rows[1].children);
    controls.popup(screen.topLeft() + QPoint(40, 30));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controls));
    const QImage window = photograph(controls, nullptr);
    EXPECT_GT(drawnColours(window), 4);
    saveScreenshot(window, QStringLiteral("controls-menu.png"));
    controls.hide();
}

} // namespace
} // namespace halcyonite
