// The main window with its content as the application puts it together:
// the view, its state over the real stores, and the menu bar drawn from the
// same table as the window's shortcuts. Real key presses (XTEST) in the
// focused window on the test X server.

#include "app/MainWindow.h"
#include "app/MainWindowCommands.h"
#include "app/MainWindowContent.h"
#include "app/MainWindowMenus.h"
#include "engine/WallpaperStatus.h"
#include "platform/web/WebView.h"
#include "scenes/SceneLibraryStore.h"
#include "SettingsStoreOnFile.h"
#include "support/XTestKeyboard.h"
#include "ui/QuickWindowWaits.h"
#include "ui/main/MainWindowState.h"

#include <QAccessible>
#include <QFile>
#include <QGuiApplication>
#include <QStyleHints>
#include <QPointer>
#include <QTest>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>

#include <functional>

// Some themes' panels show web pages (the garden's plants, the formula): the
// web engine is set up before the application object exists.
static const bool webEngineInitialised = [] {
    halcyonite::platform::WebView::prepareApplication();
    return true;
}();

namespace halcyonite {
namespace {

using test::XTestKeyboard;

constexpr std::uint8_t xKeyA = 30 + 8;
constexpr std::uint8_t xKeyComma = 51 + 8;
constexpr std::uint8_t xKeyF10 = 68 + 8;
constexpr std::uint8_t xKeyEscape = 1 + 8;
constexpr std::uint8_t xKeyRight = 106 + 8;
constexpr std::uint8_t xKeyLeft = 105 + 8;
constexpr std::uint8_t xKeyDown = 108 + 8;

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
            [this] { called.push_back("quit"); }, &window);
        menus.installShortcuts(window);
        menus.setWallpaperStatus(&wallpaperStatus);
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

    // Real key presses, on a theme whose autopilot can be switched, now off.
    auto keysWithAutopilotOff()
    {
        store->setTheme(Theme::weather);
        store->setAutoPilotEnabled(false);
        return XTestKeyboard::open();
    }

    // Opens the bar's menu `name` ("controls") by a click on its title and
    // saves the window's top left with the open menu as
    // menu-bar-<stem>-<light|dark>.png (the stem is the name unless given).
    void photographMenu(const QString& folder, const QString& name, bool dark, QString stem = {})
    {
        if (stem.isEmpty())
            stem = name;
        const int index = QStringList({"halcyonite", "controls", "window"}).indexOf(name);
        auto* title = qvariant_cast<QQuickItem*>(onMenuBar(QStringLiteral("itemAt(%1)").arg(index)));
        ASSERT_TRUE(title);
        const QString open = QStringLiteral("menuAt(%1).opened").arg(index);
        // The bar may take the first click after a menu closed as the one
        // that closes it: clicked again then, apart from the last click so
        // the two are no double click.
        for (int attempt = 0; attempt < 3 && !onMenuBar(open).toBool(); ++attempt) {
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
            QTest::mouseClick(&window, Qt::LeftButton, {},
                              title->mapToScene(QPointF(title->width() / 2, title->height() / 2)).toPoint());
            test::processEventsUntil([&] { return onMenuBar(open).toBool(); }, std::chrono::milliseconds(1000));
        }
        ASSERT_TRUE(onMenuBar(open).toBool()) << name.toStdString() << " never opened";
        EXPECT_TRUE(testing::waitForStillPicture(&window));
        const QRectF menu = onMenuBar(QStringLiteral("(function () { const m = menuAt(%1); const p = "
                                                     "m.contentItem.mapToItem(null, 0, 0); return Qt.rect(p.x, p.y, "
                                                     "m.width, m.height) })()")
                                          .arg(index))
                                .toRectF();
        const QRect shown =
            QRect(0, 0, int(menu.right()) + 24, int(menu.bottom()) + 24) & QRect(QPoint(), window.size());
        EXPECT_TRUE(window.grabWindow().copy(shown).save(
            QStringLiteral("%1/menu-bar-%2-%3.png").arg(folder, stem, dark ? "dark" : "light")));
        // The pointer leaves the bar first: a bar whose menu was just open
        // opens the menu under the pointer again on the next hover.
        QTest::mouseMove(&window, QPoint(window.width() - 4, window.height() - 4));
        onMenuBar(QStringLiteral("menuAt(%1).close()").arg(index));
        // A closed menu fades out after it reports itself closed: the next
        // picture waits until it is gone from the window.
        const QString onScreen = QStringLiteral("menuAt(%1).visible").arg(index);
        EXPECT_TRUE(
            test::processEventsUntil([&] { return !onMenuBar(open).toBool() && !onMenuBar(onScreen).toBool(); }));
    }

    static void visitAll(QQuickItem* item, const std::function<void(QQuickItem*)>& visit)
    {
        visit(item);
        for (QQuickItem* child : item->childItems())
            visitAll(child, visit);
    }
    // The Wallpapers page (its flickable), or none.
    QQuickItem* panelPage() const
    {
        QQuickItem* page = nullptr;
        visitAll(content->view(), [&](QQuickItem* item) {
            if (item->objectName() == "panelPage")
                page = item;
        });
        return page;
    }
    // The bottom of the page's last section card in its content, or -1.
    static double lastCardBottom(QQuickItem* page)
    {
        auto* column = page->property("contentItem").value<QQuickItem*>();
        double bottom = -1;
        visitAll(page, [&](QQuickItem* card) {
            if (card->objectName().startsWith("section:") && card->isVisible())
                bottom = std::max(bottom, card->mapRectToItem(column, QRectF(0, 0, card->width(), card->height())).bottom());
        });
        return bottom;
    }
    // The page once laid out and at rest: its last card stays where it is.
    QQuickItem* settledPanelPage()
    {
        double settled = -2;
        QQuickItem* page = nullptr;
        const bool ok = test::processEventsUntil(
            [&] {
                page = panelPage();
                const double now = page ? lastCardBottom(page) : -1;
                const bool same = now > 0 && now == settled;
                settled = now;
                QTest::qWait(150);
                return same;
            },
            std::chrono::seconds(20));
        return ok ? page : nullptr;
    }
    static double contentY(QQuickItem* page) { return page->property("contentY").toDouble(); }
    static double scrollEnd(QQuickItem* page)
    {
        return page->property("contentHeight").toDouble() - page->height();
    }
    // One notch of the wheel down at `at` (in the page), `gap` milliseconds
    // after the last: its time goes with it, as a mouse's does.
    void turnWheel(QQuickItem* page, QPointF at, int gap)
    {
        QWheelEvent wheel(page->mapToScene(at), page->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        wheel.setTimestamp(wheelTime += gap);
        QGuiApplication::sendEvent(&window, &wheel);
        QTest::qWait(std::min(gap, 80));
    }
    // At a scrolled page's end its last card's bottom is in sight above the
    // page's bottom margin (the column's spacing, and 16) and no page lies
    // under it; a page that fits has not moved.
    static void expectEndsAtLastCard(QQuickItem* page)
    {
        if (scrollEnd(page) > 0)
            EXPECT_NEAR(lastCardBottom(page) - contentY(page), page->height() - 32, 1.0);
        else
            EXPECT_EQ(contentY(page), 0);
    }

    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<SceneLibraryStore> library;
    // Drawn, unless a test says otherwise.
    WallpaperStatus wallpaperStatus;
    MainWindow window;
    std::unique_ptr<MainWindowCommands> commands;
    std::unique_ptr<MainWindowContent> content;
    ulong wheelTime = 1000;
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

    // No row is cut: each menu (and submenu) is as wide as its widest row.
    const QString rowsFit = R"(
        (function () {
            function cut(menu) {
                const room = menu.width - menu.leftPadding - menu.rightPadding
                for (let i = 0; i < menu.count; ++i) {
                    const row = menu.itemAt(i)
                    if (!row)
                        continue
                    if (row.implicitWidth > room + 0.5)
                        return row.text
                    if (row.subMenu) {
                        const inner = cut(row.subMenu)
                        if (inner)
                            return inner
                    }
                }
                return ""
            }
            for (let m = 0; m < count; ++m) {
                const found = cut(menuAt(m))
                if (found)
                    return found
            }
            return "every row fits"
        })())";
    EXPECT_EQ(onMenuBar(rowsFit).toString().toStdString(), "every row fits") << "the row its menu cuts";

    // The Window menu arranges the window and lists it, before the update
    // and About rows.
    const QString windowRows = R"(
        (function () {
            const menu = menuAt(2)
            const titles = []
            for (let i = 0; i < menu.count; ++i) {
                const row = menu.itemAt(i)
                titles.push(row && row.text !== undefined ? row.text.trim() : "")
            }
            return titles.join("|")
        })())";
    EXPECT_TRUE(test::processEventsUntil([&] {
        return onMenuBar(windowRows)
            .toString()
            .endsWith(QString("|Halcyonite||Check for Updates\u2026|About Halcyonite"));
    })) << onMenuBar(windowRows).toString().toStdString();
    EXPECT_TRUE(onMenuBar(windowRows).toString().startsWith("Minimize|Maximize|Raise All Windows|"))
        << onMenuBar(windowRows).toString().toStdString();

    // Photographed for scripts/screenshots.sh, with the menu bar.
    if (const QString shots = qEnvironmentVariable("HALCYONITE_SCREENSHOT_UI_DIR"); !shots.isEmpty()) {
        window.resize(1100, 760);
        for (const bool dark : {false, true}) {
            store->setUiAppearanceMode(dark ? UIAppearanceMode::dark : UIAppearanceMode::light);
            // The colours glide to the new appearance: photographed at rest.
            EXPECT_TRUE(testing::waitForStillPicture(&window));
            EXPECT_TRUE(
                window.grabWindow().save(QStringLiteral("%1/main-window-%2.png").arg(shots, dark ? "dark" : "light")));
            // Each menu of the bar open, as a click on its title opens it.
            for (const char* menu : {"halcyonite", "controls", "window"})
                photographMenu(shots, menu, dark);
        }
    }

    // Picking a row runs its action, after the pick: the theme submenu's
    // "Net".
    onMenuBar("menuAt(1).itemAt(4).subMenu.itemAt(16).triggered()");
    EXPECT_TRUE(test::processEventsUntil([&] { return store->theme() == Theme::net; }));
}

TEST_F(MainWindowContentTest, AutopilotAndAboutKeysWorkInTheWindowAndTheMenuFollows)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs Qt on X";
    auto keyboard = keysWithAutopilotOff();
    ASSERT_TRUE(keyboard);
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

// While the getting-started guide is up it keeps the keyboard on its card
// and the mouse off the page, but the menu bar stays in reach as a desktop's
// own would: its keys act and a click opens its menus.
TEST_F(MainWindowContentTest, TheMenuBarWorksWhileTheGuideIsUp)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs Qt on X";
    auto keyboard = keysWithAutopilotOff();
    ASSERT_TRUE(keyboard);
    ui::MainWindowState& state = content->state();
    state.onboarding().setOnboardingCompleted(false);
    window.resize(1100, 760);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(test::processEventsUntil([&] { return window.isActive(); }));
    ASSERT_TRUE(test::processEventsUntil([&] { return state.onboarding().onboardingVisible(); }));
    ASSERT_TRUE(test::processEventsUntil([&] {
        const QQuickItem* focused = window.activeFocusItem();
        for (; focused; focused = focused->parentItem())
            if (focused->objectName() == QLatin1String("onboardingCard"))
                return true;
        return false;
    })) << "the guide's card never took the keyboard";

    keyboard->chord({XTestKeyboard::leftCtrl, XTestKeyboard::leftShift}, xKeyA);
    keyboard->sync();
    EXPECT_TRUE(test::processEventsUntil([&] { return store->autoPilotEnabled(); })) << "Ctrl+Shift+A under the guide";
    keyboard->chord({XTestKeyboard::leftCtrl}, xKeyComma);
    keyboard->sync();
    EXPECT_TRUE(test::processEventsUntil([&] { return !called.empty(); })) << "Ctrl+, under the guide";
    EXPECT_EQ(called, std::vector<std::string>{"showAbout"});
    EXPECT_TRUE(state.onboarding().onboardingVisible()) << "the keys leave the guide up";

    QQuickItem* bar = findItem(content->view(), "QQuickMenuBar");
    ASSERT_TRUE(bar);
    const QVariant first = onMenuBar("itemAt(0)");
    auto* title = qvariant_cast<QQuickItem*>(first);
    ASSERT_TRUE(title);
    const QPointF centre = title->mapToScene(QPointF(title->width() / 2, title->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    EXPECT_TRUE(test::processEventsUntil([&] { return onMenuBar("menuAt(0).visible").toBool(); }))
        << "a click on the menu bar under the guide";
}

// A screen reader opens each menu from its title, as on a widget menu bar:
// the title is a menu item named after its menu, inside the bar, whose
// action opens the menu and closes it again; the menu's rows are named menu
// items whose action runs them.
TEST_F(MainWindowContentTest, AScreenReaderOpensTheMenusFromTheirTitlesAndPicksARow)
{
    // A theme whose autopilot can be switched, now off.
    store->setTheme(Theme::weather);
    store->setAutoPilotEnabled(false);
    window.resize(1100, 760);
    window.show();
    ASSERT_TRUE(content->view());
    ASSERT_TRUE(test::processEventsUntil([&] { return window.isExposed(); }));
    // What the platform's bridge tells the controls when a screen reader
    // comes: they take their roles.
    QAccessible::setActive(true);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(findItem(content->view(), "QQuickMenuBar"));
    ASSERT_TRUE(bar);
    const QStringList titles{"Halcyonite", "Controls", "Window"};
    for (int index = 0; index < titles.size(); ++index) {
        SCOPED_TRACE(titles[index].toStdString());
        QAccessibleInterface* title = QAccessible::queryAccessibleInterface(
            qvariant_cast<QQuickItem*>(onMenuBar(QStringLiteral("itemAt(%1)").arg(index))));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->role(), QAccessible::MenuItem);
        EXPECT_EQ(title->text(QAccessible::Name), titles[index]);
        EXPECT_EQ(title->parent(), bar);
        EXPECT_FALSE(title->state().invisible);
        EXPECT_TRUE(title->state().hasPopup);
        EXPECT_TRUE(QRect(window.mapToGlobal(QPoint()), window.size()).contains(title->rect()));
        ASSERT_TRUE(title->actionInterface());
        ASSERT_TRUE(title->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        const QString open = QStringLiteral("menuAt(%1).opened").arg(index);
        title->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(test::processEventsUntil([&] { return onMenuBar(open).toBool(); })) << "never opened";
        title->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        EXPECT_TRUE(test::processEventsUntil([&] { return !onMenuBar(open).toBool(); })) << "never closed";
    }

    QAccessibleInterface* controls =
        QAccessible::queryAccessibleInterface(qvariant_cast<QQuickItem*>(onMenuBar("itemAt(1)")));
    ASSERT_TRUE(controls);
    controls->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(test::processEventsUntil([&] { return onMenuBar("menuAt(1).opened").toBool(); }));
    // A submenu's row opens it.
    QAccessibleInterface* appearance =
        QAccessible::queryAccessibleInterface(qvariant_cast<QQuickItem*>(onMenuBar("menuAt(1).itemAt(2)")));
    ASSERT_TRUE(appearance);
    EXPECT_EQ(appearance->text(QAccessible::Name), "Appearance");
    ASSERT_TRUE(appearance->actionInterface());
    ASSERT_TRUE(appearance->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    appearance->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(test::processEventsUntil([&] { return onMenuBar("menuAt(1).itemAt(2).subMenu.opened").toBool(); }))
        << "the submenu never opened";
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(
        qvariant_cast<QQuickItem*>(onMenuBar("menuAt(1).itemAt(menuAt(1).count - 1)")));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->role(), QAccessible::MenuItem);
    EXPECT_EQ(row->text(QAccessible::Name), "Enable Autopilot");
    ASSERT_TRUE(row->actionInterface());
    ASSERT_TRUE(row->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(test::processEventsUntil([&] { return store->autoPilotEnabled(); })) << "the row did not run";
    EXPECT_TRUE(test::processEventsUntil([&] { return !onMenuBar("menuAt(1).opened").toBool(); }));
}

// The menu bar's autopilot row as the window shows it: greyed, with why in
// sight, on a theme that always runs on autopilot, and acting again once
// the window switches away, while the window stays open.
TEST_F(MainWindowContentTest, TheMenuBarsAutopilotRowIsGreyedWhereTheThemeForcesIt)
{
    store->setTheme(Theme::tide);
    window.resize(1100, 760);
    window.show();
    ASSERT_TRUE(content->view());
    ASSERT_TRUE(test::processEventsUntil([&] { return window.isExposed(); }));
    const QString row = "menuAt(1).itemAt(menuAt(1).count - 1)";
    const struct {
        Theme theme;
        bool enabled;
        const char* reason;
    } steps[] = {
        {Theme::tide, false, "Tide always runs on autopilot."},
        {Theme::neon, false, "Neon Wireframe always runs on autopilot."},
        {Theme::weather, true, ""},
        {Theme::neon, false, "Neon Wireframe always runs on autopilot."},
        {Theme::contour, true, ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(displayName(step.theme));
        store->setTheme(step.theme);
        EXPECT_TRUE(test::processEventsUntil([&] {
            return onMenuBar(row + ".enabled").toBool() == step.enabled
                && onMenuBar(row + ".reason").toString() == QString::fromLatin1(step.reason);
        })) << "enabled: "
            << onMenuBar(row + ".enabled").toBool();
        // Opened, the row reads as it is drawn.
        onMenuBar("menuAt(1).open()");
        ASSERT_TRUE(test::processEventsUntil([&] { return onMenuBar("menuAt(1).opened").toBool(); }));
        auto* item = qvariant_cast<QQuickItem*>(onMenuBar(row));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->isEnabled(), step.enabled);
        auto* reason = qvariant_cast<QQuickItem*>(onMenuBar(row + ".reasonLabel"));
        ASSERT_TRUE(reason);
        EXPECT_EQ(reason->property("text").toString(), QString::fromLatin1(step.reason));
        // Drawn greyed: its title in another colour than an acting row's
        // (the Pause row's).
        const QColor title = onMenuBar(row + ".contentItem.color").value<QColor>();
        const QColor acting = onMenuBar("menuAt(1).itemAt(0).contentItem.color").value<QColor>();
        EXPECT_EQ(title != acting, !step.enabled)
            << title.name().toStdString() << " beside " << acting.name().toStdString();
        // In sight inside the row, under its title, or not there at all.
        EXPECT_EQ(reason->isVisible() && reason->height() > 0, !step.enabled);
        if (!step.enabled) {
            const QRectF inRow = reason->mapRectToItem(item, QRectF(0, 0, reason->width(), reason->height()));
            EXPECT_TRUE(QRectF(0, 0, item->width(), item->height()).contains(inRow));
            EXPECT_GE(item->width(), inRow.right()) << "the reason is cut";
            // The row's key stays on the title's line, clear of the reason.
            auto* key = qvariant_cast<QQuickItem*>(onMenuBar(
                "(function () { const r = " + row + "; for (let c = 0; c < r.children.length; ++c) "
                "if (r.children[c].objectName === 'keyLabel') return r.children[c]; return null })()"));
            ASSERT_TRUE(key);
            const QRectF keyInRow = key->mapRectToItem(item, QRectF(0, 0, key->implicitWidth(), key->height()));
            EXPECT_FALSE(keyInRow.intersects(inRow)) << "the key runs into the reason";
        }
        QAccessible::setActive(true);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(item);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->state().disabled, !step.enabled);
        onMenuBar("menuAt(1).close()");
        ASSERT_TRUE(test::processEventsUntil([&] { return !onMenuBar("menuAt(1).visible").toBool(); }));
    }

    // Photographed for scripts/screenshots.sh: the Controls menu on Tide,
    // its autopilot row greyed with the reason under it.
    if (const QString shots = qEnvironmentVariable("HALCYONITE_SCREENSHOT_UI_DIR"); !shots.isEmpty()) {
        store->setTheme(Theme::tide);
        for (const bool dark : {false, true}) {
            store->setUiAppearanceMode(dark ? UIAppearanceMode::dark : UIAppearanceMode::light);
            EXPECT_TRUE(testing::waitForStillPicture(&window));
            photographMenu(shots, "controls", dark, "controls-tide");
        }
    }
}

// A run that cannot draw the wallpaper, found out with the window up: the
// Controls menu's first row turns into the greyed one that says so, its
// whole notice wrapped in lines under the title, inside the row and the
// window, and a pick of it does nothing.
TEST_F(MainWindowContentTest, TheControlsMenuSaysWhyTheWallpaperCantBeDrawn)
{
    window.resize(960, 600);
    window.show();
    ASSERT_TRUE(content->view());
    ASSERT_TRUE(test::processEventsUntil([&] { return window.isExposed(); }));
    const QString row = "menuAt(1).itemAt(0)";
    EXPECT_EQ(onMenuBar(row + ".text").toString(), "Pause");

    wallpaperStatus.setUndrawable(QStringLiteral("needs OpenGL 4.5; this system offers 3.3 (llvmpipe)"));
    const QString title = "Wallpaper Not Running: needs OpenGL 4.5; this system offers 3.3 (llvmpipe)";
    ASSERT_TRUE(test::processEventsUntil([&] { return onMenuBar(row + ".text").toString() == title; }));
    onMenuBar("menuAt(1).open()");
    ASSERT_TRUE(test::processEventsUntil([&] { return onMenuBar("menuAt(1).opened").toBool(); }));
    auto* item = qvariant_cast<QQuickItem*>(onMenuBar(row));
    auto* reason = qvariant_cast<QQuickItem*>(onMenuBar(row + ".reasonLabel"));
    ASSERT_TRUE(item && reason);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(onMenuBar(row + ".keyText").toString(), "") << "the pause key would pause nothing";
    EXPECT_EQ(reason->property("text").toString(), wallpaperStatus.notice());
    EXPECT_TRUE(reason->isVisible());
    EXPECT_GT(reason->property("lineCount").toInt(), 1) << "wrapped, not one line wider than the window";
    const QRectF inRow = reason->mapRectToItem(item, QRectF(0, 0, reason->width(), reason->height()));
    EXPECT_TRUE(QRectF(0, 0, item->width(), item->height()).contains(inRow));
    const QRectF inWindow = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    EXPECT_TRUE(QRectF(0, 0, window.width(), window.height()).contains(inWindow));
    item->setProperty("checked", false);
    QMetaObject::invokeMethod(item, "triggered");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_TRUE(store->isEnabled()) << "a pick of the greyed row does nothing";
    onMenuBar("menuAt(1).close()");
    ASSERT_TRUE(test::processEventsUntil([&] { return !onMenuBar("menuAt(1).visible").toBool(); }));

    if (const QString shots = qEnvironmentVariable("HALCYONITE_SCREENSHOT_UI_DIR"); !shots.isEmpty()) {
        for (const bool dark : {false, true}) {
            store->setUiAppearanceMode(dark ? UIAppearanceMode::dark : UIAppearanceMode::light);
            EXPECT_TRUE(testing::waitForStillPicture(&window));
            photographMenu(shots, "controls", dark, "controls-undrawable");
        }
    }
}

// A menu row says to a screen reader what a widget menu's row says: the key
// it shows as the key binding of its action, in the "mnemonic;path;
// accelerator" form a reader takes the key from (the pause row's the global
// pause key), a submenu row that it opens one, a choice that it can be
// checked (a role that can be, as Qt's bridge drops the state) and whether
// it is.
TEST_F(MainWindowContentTest, MenuRowsReadTheirKeysSubmenusAndMarks)
{
    store->setTheme(Theme::weather);
    store->setUiAppearanceMode(UIAppearanceMode::dark);
    window.resize(1100, 760);
    window.show();
    ASSERT_TRUE(content->view());
    ASSERT_TRUE(test::processEventsUntil([&] { return window.isExposed(); }));
    QAccessible::setActive(true);
    auto read = [&](const QString& row) {
        return QAccessible::queryAccessibleInterface(qvariant_cast<QQuickItem*>(onMenuBar(row)));
    };
    const struct {
        const char* row;
        const char* name;
        const char* key;
        const char* binding;
        bool submenu;
        bool checkable;
        bool checked;
    } rows[] = {
        {"menuAt(0).itemAt(0)", "About Halcyonite", "Ctrl+,", ";;<Control>comma", false, false, false},
        {"menuAt(0).itemAt(2)", "Quit Halcyonite", "Ctrl+Q", ";;<Control>q", false, false, false},
        {"menuAt(1).itemAt(0)", "Pause", "Ctrl+Alt+Shift+P", ";;<Control><Alt><Shift>p", false, false, false},
        {"menuAt(1).itemAt(2)", "Appearance", "", "", true, false, false},
        {"menuAt(1).itemAt(2).subMenu.itemAt(0)", "Dark", "", "", false, true, true},
        {"menuAt(1).itemAt(2).subMenu.itemAt(1)", "Light", "", "", false, true, false},
        {"menuAt(1).itemAt(4)", "Theme", "", "", true, false, false},
        {"menuAt(1).itemAt(4).subMenu.itemAt(1)", "Weather", "", "", false, true, true},
        {"menuAt(1).itemAt(4).subMenu.itemAt(16)", "Net", "", "", false, true, false},
        {"menuAt(1).itemAt(6)", "Enable Autopilot", "Ctrl+Shift+A", ";;<Control><Shift>a", false, false, false},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* row = read(QString::fromLatin1(c.row));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->role(), c.checkable ? QAccessible::RadioButton : QAccessible::MenuItem);
        EXPECT_EQ(row->text(QAccessible::Name), c.name);
        ASSERT_TRUE(row->actionInterface());
        const QString press = QAccessibleActionInterface::pressAction();
        EXPECT_TRUE(row->actionInterface()->actionNames().contains(press));
        const QStringList keys = row->actionInterface()->keyBindingsForAction(press);
        EXPECT_EQ(keys, c.binding[0] ? QStringList{c.binding} : QStringList{});
        EXPECT_EQ(row->text(QAccessible::Accelerator), c.key);
        EXPECT_EQ(row->state().hasPopup, c.submenu);
        EXPECT_EQ(row->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()),
                  c.submenu);
        EXPECT_EQ(row->state().checkable, c.checkable);
        EXPECT_EQ(row->state().checked, c.checked);
    }
    // The pause row's key follows the recorded shortcut.
    store->setPauseResumeShortcut(KeyboardShortcut{40, KeyboardShortcut::commandBit | KeyboardShortcut::optionBit});
    EXPECT_TRUE(test::processEventsUntil(
        [&] { return read("menuAt(1).itemAt(0)")->text(QAccessible::Accelerator) == "Ctrl+Alt+K"; }));
    EXPECT_EQ(read("menuAt(1).itemAt(0)")->actionInterface()->keyBindingsForAction(
                  QAccessibleActionInterface::pressAction()),
              QStringList{";;<Control><Alt>k"});
    EXPECT_EQ(onMenuBar("menuAt(1).itemAt(0).keyText").toString(), "Ctrl+Alt+K") << "and the row shows it";
}

// A theme choice moves the Theme submenu's mark where the rows stand: the
// bar's rows are the same objects after it (a screen reader hears of the two
// rows whose mark moved, not of a bar built again), named by the theme alone,
// checkable, the current one checked.
TEST_F(MainWindowContentTest, AThemeChoiceMovesTheMarkWithoutBuildingTheMenusAgain)
{
    store->setTheme(Theme::weather);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(content->view());
    // The window shown and active joins the Window menu's list: rows come,
    // the menus are built again, once, before the choice.
    ASSERT_TRUE(test::processEventsUntil([&] { return window.isActive(); }));
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    const QString net = "menuAt(1).itemAt(4).subMenu.itemAt(16)";
    const QString weather = "menuAt(1).itemAt(4).subMenu.itemAt(1)";
    QPointer<QObject> row = qvariant_cast<QObject*>(onMenuBar(net));
    QPointer<QObject> menu = qvariant_cast<QObject*>(onMenuBar("menuAt(1)"));
    ASSERT_TRUE(row && menu);
    EXPECT_EQ(onMenuBar(net + ".text").toString(), "Net");
    EXPECT_TRUE(onMenuBar(net + ".checkable").toBool());
    EXPECT_FALSE(onMenuBar(net + ".checked").toBool());
    EXPECT_TRUE(onMenuBar(weather + ".checked").toBool());

    store->setTheme(Theme::net);
    EXPECT_TRUE(test::processEventsUntil([&] { return onMenuBar(net + ".checked").toBool(); }));
    EXPECT_FALSE(onMenuBar(weather + ".checked").toBool());
    EXPECT_EQ(qvariant_cast<QObject*>(onMenuBar(net)), row.get()) << "the row was made again";
    EXPECT_EQ(qvariant_cast<QObject*>(onMenuBar("menuAt(1)")), menu.get()) << "the menu was made again";

    // Picked from the menu, the choice keeps its mark from the application:
    // picking the current one again leaves it checked.
    onMenuBar(net + ".triggered()");
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(onMenuBar(net + ".checked").toBool());
}

// F10 opens the first menu with its first row current, as on GNOME and KDE,
// whatever has the keyboard; the arrows walk the bar and the rows; Escape
// closes; F10 again closes the open menu.
TEST_F(MainWindowContentTest, F10OpensTheFirstMenuAndTheArrowsWalkTheBar)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs Qt on X";
    auto keyboard = XTestKeyboard::open();
    ASSERT_TRUE(keyboard);
    window.resize(1100, 760);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(test::processEventsUntil([&] { return window.isActive(); }));
    ASSERT_TRUE(content->view());
    const auto key = [&](std::uint8_t code) {
        keyboard->tap(code);
        keyboard->sync();
    };
    const auto open = [&](int index) { return onMenuBar(QStringLiteral("menuAt(%1).opened").arg(index)).toBool(); };

    key(xKeyF10);
    ASSERT_TRUE(test::processEventsUntil([&] { return open(0); })) << "F10 opened nothing";
    EXPECT_EQ(onMenuBar("menuAt(0).currentIndex").toInt(), 0);
    key(xKeyRight);
    EXPECT_TRUE(test::processEventsUntil([&] { return open(1) && !open(0); })) << "Right stayed on the first menu";
    key(xKeyDown);
    EXPECT_TRUE(test::processEventsUntil([&] { return onMenuBar("menuAt(1).currentIndex").toInt() >= 0; }));
    key(xKeyLeft);
    EXPECT_TRUE(test::processEventsUntil([&] { return open(0) && !open(1); })) << "Left did not come back";
    key(xKeyEscape);
    EXPECT_TRUE(test::processEventsUntil([&] { return !open(0) && !open(1); })) << "Escape left a menu open";

    key(xKeyF10);
    ASSERT_TRUE(test::processEventsUntil([&] { return open(0); }));
    key(xKeyF10);
    EXPECT_TRUE(test::processEventsUntil([&] { return !open(0); })) << "F10 again left the menu open";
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
    state.onboarding().setOnboardingCompleted(false);
    state.onboarding().setOnboardingCurrentStepRawValue(2);
    window.resize(1100, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto guideShown = [&state] { return state.onboarding().onboardingVisible(); };
    EXPECT_TRUE(test::processEventsUntil(guideShown)) << "the guide did not start on the first opening";
    EXPECT_EQ(state.onboarding().onboardingStep(), ui::OnboardingState::OnboardingStep::SceneLibrary);
    EXPECT_EQ(state.page().selectedPanel(), ui::WindowPageState::PanelSelection::SceneLibrary);

    // Hidden, as closing it does, then opened again from the tray.
    state.onboarding().setOnboardingVisible(false);
    window.close();
    ASSERT_TRUE(test::processEventsUntil([&] { return content->view() == nullptr; }));
    window.show();
    EXPECT_TRUE(test::processEventsUntil(guideShown)) << "the guide did not come back on reopening";

    state.onboarding().finishOnboarding();
    window.close();
    ASSERT_TRUE(test::processEventsUntil([&] { return content->view() == nullptr; }));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(state.onboarding().onboardingVisible()) << "a finished guide came back";
}

TEST_F(MainWindowContentTest, AClosedWindowLetsItsViewGoAndShowsTheSamePageWhenOpenedAgain)
{
    window.resize(1100, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ui::MainWindowState& state = content->state();
    state.page().setShowGlobalSettings(true);
    state.page().setShowResetConfirmation(true);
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
    EXPECT_TRUE(state.page().showGlobalSettings());
    EXPECT_TRUE(state.page().showResetConfirmation());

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
    QMetaObject::invokeMethod(
        &window, [&] { turned = true; }, Qt::QueuedConnection);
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
    content->state().page().setShowGlobalSettings(true);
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

// The Wallpapers page scrolls to its last card and no further, and the
// wheel still moves it after the theme changed while it stood at its end
// (for themes with few and with many sections, the taller first). The
// wheel's notches carry their times, as a mouse's do: the page's wheel
// reads its speed from them.
TEST_F(MainWindowContentTest, TheWallpapersPageStopsAtItsLastCardAndScrollsOnAfterAThemeChange)
{
    window.resize(980, 640);
    window.show();
    ASSERT_TRUE(content->view());
    ASSERT_TRUE(test::processEventsUntil([&] { return window.isExposed(); }));
    for (const Theme theme : {Theme::weather, Theme::neon, Theme::contour, Theme::tide}) {
        SCOPED_TRACE(std::string(displayName(theme)));
        store->setTheme(theme);
        QQuickItem* page = settledPanelPage();
        ASSERT_TRUE(page);
        const double height = page->height();
        const double end = scrollEnd(page);
        ASSERT_GT(end, 0) << "the page does not scroll at all";
        EXPECT_LE(contentY(page), end + 0.5) << "past the end of the page on showing it";
        // Turned down notch by notch in the page's left margin, where no
        // control takes the wheel, until it stops.
        const QPointF at(12, height / 2);
        double before = -1;
        for (int notch = 0; notch < 100 && (contentY(page) != before || page->property("moving").toBool());
             ++notch) {
            before = contentY(page);
            turnWheel(page, at, 80);
        }
        ASSERT_TRUE(test::processEventsUntil([&] { return !page->property("moving").toBool(); }));
        EXPECT_NEAR(contentY(page), end, 0.5) << "the wheel stopped before the page's end";
        expectEndsAtLastCard(page);
    }
}

// On a window as large as a 1920 x 1080 screen gives, every theme's page
// ends at its last card, whether turned by the wheel slowly over the cards
// or dragged by its empty margin, and a theme chosen while the page stood
// at its end never shows a page scrolled past its own end (each theme is
// chosen with the one before scrolled down). The Saved Scenes page is
// looked at first, as anyone who keeps scenes has: the Wallpapers page
// that follows it keeps none of its room.
TEST_F(MainWindowContentTest, EveryThemesPageEndsAtItsLastCardByWheelAndDrag)
{
    window.resize(1920, 1061);
    window.show();
    ASSERT_TRUE(content->view());
    ASSERT_TRUE(test::processEventsUntil([&] { return window.isExposed(); }));
    content->state().page().showPanel(ui::WindowPageState::PanelSelection::SceneLibrary);
    ASSERT_TRUE(test::processEventsUntil([&] {
        QQuickItem* page = panelPage();
        return page && page->property("contentHeight").toDouble() > page->height();
    })) << "the Saved Scenes page with its starter scenes never grew taller than the window";
    content->state().page().showPanel(ui::WindowPageState::PanelSelection::Mode);
    for (const auto& [theme, raw, name] : EnumTraits<Theme>::cases) {
        SCOPED_TRACE(std::string(displayName(theme)));
        store->setTheme(theme);
        QQuickItem* page = settledPanelPage();
        ASSERT_TRUE(page);
        const double height = page->height();
        const double end = std::max(0.0, scrollEnd(page));
        EXPECT_LE(contentY(page), end + 0.5) << "past the end of the page on showing it";

        // Thirty notches, a quarter of a second apart, where the pointer
        // stands over the cards.
        page->setProperty("contentY", 0);
        for (int notch = 0; notch < 30; ++notch)
            turnWheel(page, QPointF(1200, height * 0.7), 250);
        ASSERT_TRUE(test::processEventsUntil([&] { return !page->property("moving").toBool(); }));
        EXPECT_NEAR(contentY(page), end, 0.5) << "turned by the wheel";
        expectEndsAtLastCard(page);

        // Fourteen drags up by 420 points in the page's margin.
        page->setProperty("contentY", 0);
        for (int drag = 0; drag < 14; ++drag) {
            const QPoint from = page->mapToScene(QPointF(14, height * 0.8)).toPoint();
            QTest::mousePress(&window, Qt::LeftButton, {}, from);
            for (int step = 1; step <= 21; ++step)
                QTest::mouseMove(&window, from - QPoint(0, 20 * step), 8);
            QTest::mouseRelease(&window, Qt::LeftButton, {}, from - QPoint(0, 420), 8);
            ASSERT_TRUE(test::processEventsUntil([&] { return !page->property("moving").toBool(); }));
        }
        EXPECT_NEAR(contentY(page), end, 0.5) << "dragged";
        expectEndsAtLastCard(page);
    }
}

} // namespace
} // namespace halcyonite
