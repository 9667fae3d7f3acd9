// The rows the tray menu and the main window's Controls menu share, checked
// through each menu as it is built.

#include "app/MainWindowCommands.h"
#include "app/MainWindowMenus.h"
#include "app/MenuKeyEquivalents.h"
#include "app/TrayMenu.h"
#include "engine/WallpaperStatus.h"
#include "settings/EnumTable.h"
#include "ui/main/ThemeCatalog.h"
#include "SettingsStoreOnFile.h"

#include <QCoreApplication>
#include <QSignalSpy>

namespace halcyonite {
namespace {

using ControlsMenuTest = test::SettingsStoreOnFile;

struct SharedRows {
    TrayMenuItem pause, appearance, theme, autopilot;
};

SharedRows trayRows(SettingsStore& settings)
{
    const auto items = TrayMenu(settings, {}, {}, {}, {}, {}).items();
    return {items[0], items[2], items[4], items[10]};
}

SharedRows windowRows(SettingsStore& settings)
{
    const auto controls = MainWindowMenus(settings, {}, {}, {}).menus()[1].children;
    return {controls[0], controls[2], controls[4], controls[6]};
}

const std::pair<const char*, SharedRows (*)(SettingsStore&)> bothMenus[] = {{"tray", trayRows}, {"window", windowRows}};

// The Theme submenu's names, in the order the menu lists them.
const QStringList themeNames{"Custom Video",   "Weather",     "Ticker",         "Garden", "Space",
                             "Liquid Glass",   "Contour",     "Magnetic Field", "Math",   "DNA",
                             "ASCII Field",    "Glyph Swarm", "Smoke",          "Tide",   "Pulse Rings",
                             "Neon Wireframe", "Net"};

QStringList titles(const TrayMenuItem& submenu)
{
    QStringList out;
    for (const TrayMenuItem& row : submenu.children)
        out << row.title;
    return out;
}

// The names with the mark on the one at `current` and four spaces elsewhere.
QStringList marked(const QStringList& names, qsizetype current)
{
    QStringList out;
    for (qsizetype i = 0; i < names.size(); ++i)
        out << (i == current ? QStringLiteral("\u2713 ") : QStringLiteral("    ")) + names[i];
    return out;
}

TEST_F(ControlsMenuTest, BothMenusShowTheSameRowsInBothStates)
{
    auto store = makeStore();
    for (const auto& [menu, rowsOf] : bothMenus) {
        SCOPED_TRACE(menu);
        store->setTheme(Theme::weather);
        store->setIsEnabled(true);
        store->setAutoPilotEnabled(false);
        store->setUiAppearanceMode(UIAppearanceMode::dark);
        SharedRows rows = rowsOf(*store);
        EXPECT_EQ(rows.pause.title, "Pause");
        EXPECT_TRUE(rows.pause.keyEquivalent.isEmpty()) << "the pause shortcut is the global hot key's";
        EXPECT_EQ(rows.appearance.title, "Appearance");
        EXPECT_EQ(titles(rows.appearance), marked({"Dark", "Light"}, 0));
        EXPECT_EQ(rows.theme.title, "Theme");
        EXPECT_EQ(titles(rows.theme), marked(themeNames, 1));
        EXPECT_EQ(rows.autopilot.title, "Enable Autopilot");
        EXPECT_EQ(rows.autopilot.keyEquivalent, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));

        // The theme first: a switch brings back that theme's own autopilot.
        store->setTheme(Theme::net);
        store->setIsEnabled(false);
        store->setAutoPilotEnabled(true);
        store->setUiAppearanceMode(UIAppearanceMode::light);
        rows = rowsOf(*store);
        EXPECT_EQ(rows.pause.title, "Start");
        EXPECT_EQ(titles(rows.appearance), marked({"Dark", "Light"}, 1));
        EXPECT_EQ(titles(rows.theme), marked(themeNames, 16));
        EXPECT_EQ(rows.autopilot.title, "Disable Autopilot");
    }
}

// The window's Pause row shows the pause key, which works from anywhere,
// as the row's key: the stored shortcut, followed when it is recorded
// again. The key stays the global grab's alone: the window's key
// equivalents do not claim it, or one press would pause and resume.
TEST_F(ControlsMenuTest, ThePauseRowShowsTheStoredPauseKeyWithoutClaimingIt)
{
    auto store = makeStore();
    MainWindowCommands commands(*store, MainWindowMenus(*store, {}, {}, {}));
    QSignalSpy told(&commands, &MainWindowCommands::rowsChanged);
    EXPECT_EQ(commands.menus()[1].rows[0].title, "Pause");
    EXPECT_EQ(commands.menus()[1].rows[0].shortcut, "Ctrl+Alt+Shift+P");
    EXPECT_EQ(commands.menus()[1].rows[6].shortcut, "Ctrl+Shift+A") << "a key equivalent reads as before";

    store->setPauseResumeShortcut(KeyboardShortcut{40, KeyboardShortcut::commandBit | KeyboardShortcut::optionBit});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(commands.menus()[1].rows[0].shortcut, "Ctrl+Alt+K");

    const auto rows = MainWindowMenus(*store, {}, {}, {}).menus();
    for (const QKeyCombination key :
         {QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_K),
          QKeyCombination(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, Qt::Key_P)})
        EXPECT_FALSE(MenuKeyEquivalents::actionFor(rows, key)) << QKeySequence(key).toString().toStdString();
}

// Each theme row switches to its theme, and the next build marks exactly
// that one; picking the current theme switches to it again.
TEST_F(ControlsMenuTest, EveryThemeRowPicksItsThemeAndTheMarkFollows)
{
    auto store = makeStore();
    for (const auto& [menu, rowsOf] : bothMenus) {
        SCOPED_TRACE(menu);
        for (qsizetype i = 0; i < themeNames.size(); ++i) {
            rowsOf(*store).theme.children[std::size_t(i)].action();
            const SharedRows rows = rowsOf(*store);
            EXPECT_EQ(titles(rows.theme), marked(themeNames, i));
            for (std::size_t j = 0; j < rows.theme.children.size(); ++j)
                EXPECT_EQ(rows.theme.children[j].isChecked, qsizetype(j) == i);
        }
        QSignalSpy switched(store.get(), &SettingsStore::themeChanged);
        rowsOf(*store).theme.children.back().action();
        EXPECT_EQ(switched.count(), 1);
        EXPECT_EQ(store->theme(), Theme::net);
    }
}

// Pause and Autopilot reach the engine through the snapshot; Appearance
// writes the stored mode.
TEST_F(ControlsMenuTest, RowsWriteTheirSettings)
{
    auto store = makeStore();
    store->setTheme(Theme::weather); // a theme whose autopilot can be switched off
    for (const auto& [menu, rowsOf] : bothMenus) {
        SCOPED_TRACE(menu);
        const bool wasEnabled = store->isEnabled();
        rowsOf(*store).pause.action();
        EXPECT_EQ(store->isEnabled(), !wasEnabled);
        EXPECT_EQ(store->latestSnapshot()->isEnabled, !wasEnabled);

        const bool wasAutopilot = store->autoPilotEnabled();
        rowsOf(*store).autopilot.action();
        EXPECT_EQ(store->autoPilotEnabled(), !wasAutopilot);
        EXPECT_EQ(store->latestSnapshot()->autoPilotEnabled, !wasAutopilot);

        rowsOf(*store).appearance.children[1].action();
        EXPECT_EQ(store->uiAppearanceMode(), UIAppearanceMode::light);
        rowsOf(*store).appearance.children[0].action();
        EXPECT_EQ(store->uiAppearanceMode(), UIAppearanceMode::dark);
    }
}

// On a theme that puts the autopilot straight back on, the Autopilot row of
// both menus is greyed with the reason, and neither a pick nor its key runs
// it; on every other theme it works. Which themes those are is found by
// trying to switch the autopilot off, not read from the rule the menus use.
TEST_F(ControlsMenuTest, TheAutopilotRowIsGreyedExactlyWhereTheThemeForcesIt)
{
    auto store = makeStore();
    QStringList forcedThemes;
    for (const ui::ThemeCatalogEntry& entry : ui::ThemeCatalog::entries()) {
        const QString name = QString::fromUtf8(displayName(entry.theme).data());
        SCOPED_TRACE(name.toStdString());
        store->setTheme(entry.theme);
        store->setAutoPilotEnabled(false);
        const bool forced = store->autoPilotEnabled();
        if (forced)
            forcedThemes << name;
        const QString reason = forced ? name + QStringLiteral(" always runs on autopilot.") : QString();
        for (const auto& [menu, rowsOf] : bothMenus) {
            SCOPED_TRACE(menu);
            const TrayMenuItem row = rowsOf(*store).autopilot;
            EXPECT_EQ(row.isEnabled, !forced);
            EXPECT_EQ(row.toolTip, reason);
        }
        // The window's menu bar as its QML reads it, and as it runs a pick.
        MainWindowCommands commands(*store, MainWindowMenus(*store, {}, {}, {}));
        const MainWindowMenuRow shown = commands.menus()[1].rows[6];
        EXPECT_EQ(shown.title, forced ? "Disable Autopilot" : "Enable Autopilot");
        EXPECT_EQ(shown.enabled, !forced);
        EXPECT_EQ(shown.toolTip, reason);
        EXPECT_EQ(commands.trigger(shown.path), !forced);
        // A pick runs after the call that asked for it returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        EXPECT_EQ(store->autoPilotEnabled(), true) << "picked: on again, or kept on";
    }
    // Not an empty table: the themes whose animation is the autopilot's.
    EXPECT_EQ(forcedThemes, QStringList({"Math", "DNA", "Tide", "Neon Wireframe"}));
}

// A run that cannot draw the wallpaper: the first row of both menus says so
// with the reason, greyed, in place of a Pause or Start that would show
// nothing, and carries no key. Found out after the menus are made (the
// engine comes after the window), the window's bar is told.
TEST_F(ControlsMenuTest, ARunThatCannotDrawGreysTheFirstRowOfBothMenusWithTheReason)
{
    const QString reason = QStringLiteral("needs OpenGL 4.5; this system offers 3.3 (llvmpipe)");
    auto store = makeStore();
    WallpaperStatus status;
    TrayMenu tray(*store, {}, {}, {}, {}, {});
    tray.setWallpaperStatus(&status);
    MainWindowMenus windowMenus(*store, {}, {}, {});
    windowMenus.setWallpaperStatus(&status);
    MainWindowCommands commands(*store, windowMenus);
    QSignalSpy told(&commands, &MainWindowCommands::rowsChanged);
    EXPECT_EQ(commands.menus()[1].rows[0].title, "Pause");

    status.setUndrawable(reason);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(told.count(), 1);
    const QString title = "Wallpaper Not Running: " + reason;
    for (const TrayMenuItem& row : {tray.items()[0], windowMenus.menus()[1].children[0]}) {
        EXPECT_EQ(row.title, title);
        EXPECT_FALSE(row.isEnabled);
        EXPECT_EQ(row.toolTip, status.notice());
        EXPECT_TRUE(row.globalKey.isEmpty()) << "the pause key would pause nothing either";
    }
    const MainWindowMenuRow shown = commands.menus()[1].rows[0];
    EXPECT_EQ(shown.title, title);
    EXPECT_FALSE(shown.enabled);
    EXPECT_EQ(shown.toolTip, status.notice());
    EXPECT_EQ(shown.shortcut, "");
    EXPECT_FALSE(commands.trigger(shown.path)) << "a greyed row runs nothing";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_TRUE(store->isEnabled());
    // The other rows work as before.
    EXPECT_EQ(commands.menus()[1].rows[2].title, "Appearance");
    EXPECT_TRUE(commands.menus()[1].rows[6].enabled);
}

} // namespace
} // namespace halcyonite
