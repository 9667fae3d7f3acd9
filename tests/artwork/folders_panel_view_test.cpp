// The folders page as the user meets it, on the test X server over a real
// assignment store, folder-icon manager and user defaults: the filter
// chips hide and show sections by mouse and keyboard, the applied section
// opens a group to its folders, and Clear All asks in its sheet. With
// HALCYONITE_SCREENSHOT_UI_DIR set it saves page-folders-light/-dark.png.
#include "ArtworkTestSupport.h"
#include "LocalFolderMetadata.h"
#include "artwork/DownloadServer.h"
#include "artwork/FolderAssignmentStore.h"
#include "artwork/FolderIcon.h"
#include "artwork/FolderIconManager.h"
#include "artwork/FoldersPageModel.h"
#include "artwork/ArtworkImageProvider.h"
#include "platform/SettingsFile.h"
#include "ui/pickers/PopupItems.h"
#include "support/LoopbackHttpsServer.h"
#include "ui/QmlViewHarness.h"

#include <QAccessible>
#include <QCursor>
#include <QFile>
#include <QPointer>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <utility>

Q_IMPORT_QML_PLUGIN(Halcyonite_ArtworkPlugin)

namespace halcyonite {
namespace {

namespace fs = std::filesystem;
using testing::QmlViewHarness;

class FoldersPanelView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every picture of the first category is on disk already.
        const fs::path pictures = root() / "support" / FolderIconManager::folderName;
        fs::create_directories(pictures);
        int n = 0;
        for (const FolderIcon& icon : FolderIcon::icons(FolderIconCategory::ancientClassical)) {
            QFile file(QString::fromStdString((pictures / std::string(icon.fileName)).string()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(test::pngBytes(64, 64, QColor::fromHsv((n++ * 40) % 360, 120, 200)));
        }
        store = std::make_unique<FolderAssignmentStore>(root() / "data");
        defaults = std::make_unique<platform::SettingsFile>(root() / "settings.plist");
        DownloadServer server;
        server.applicationSupport = root() / "support";
        useServer(server);
    }
    // The page's pictures come from `server` (none named: no download).
    void useServer(const DownloadServer& server)
    {
        const QString provider = QString::fromLatin1(FolderIconManager::providerName);
        harness.engine().removeImageProvider(provider);
        manager = std::make_unique<FolderIconManager>(server);
        FolderIconServices::install({manager.get(), store.get(), defaults.get(), {}});
        harness.engine().addImageProvider(provider, ArtworkImageProvider::forFolderIcons(*manager));
    }
    void TearDown() override
    {
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
        FolderIconServices::install({});
    }

    QQuickItem* showPage(bool dark)
    {
        harness.setDark(dark);
        return harness.show("import Halcyonite.Artwork\nFoldersPanel { width: 1208; height: 868 }", {1240, 900});
    }
    fs::path root() const { return dir.path().toStdString(); }
    QUrl folder(const char* name) const
    {
        fs::create_directories(root() / "home" / name);
        return QUrl::fromLocalFile(QString::fromStdString((root() / "home" / name).string()));
    }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(item));
    }

    QTemporaryDir dir;
    std::unique_ptr<FolderIconManager> manager;
    std::unique_ptr<FolderAssignmentStore> store;
    std::unique_ptr<platform::SettingsFile> defaults;
    QmlViewHarness harness;
};

TEST_F(FoldersPanelView, TheFilterChipsHideAndShowSections)
{
    for (bool dark : {false, true}) {
        ASSERT_TRUE(showPage(dark));
        ASSERT_TRUE(test::runUntil([&] { return manager->images().size() == 12; }));
        // Laid out and drawn, with the icons (loaded in the background) in.
        EXPECT_TRUE(harness.waitForFrame() && harness.waitForImages());
        EXPECT_TRUE(harness.find("section:Stone & Surface"));
        EXPECT_TRUE(harness.find("jumpToApplied")->isVisible()) << "the applied section lies far below";
        // The server's pointer rests in the page's margin, so no card shows
        // its hover in the picture.
        QCursor::setPos(harness.window()->mapToGlobal(QPoint(4, 4)));
        QTest::mouseMove(harness.window(), QPoint(4, 4));
        EXPECT_TRUE(harness.waitForFrame());
        if (!qEnvironmentVariableIsEmpty("HALCYONITE_SCREENSHOT_UI_DIR"))
            EXPECT_TRUE(harness.waitForStillPicture()) << "the page never came to rest for its photograph";
        testing::saveScreenshot(harness.grab(), QStringLiteral("page-folders"), dark);
    }
    click(harness.find("category:Stone & Surface"));
    EXPECT_EQ(defaults->stringValue(FoldersPageModel::hiddenCategoriesKey), "Stone & Surface");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !harness.find("section:Stone & Surface"); }));

    // The same chip by the keyboard shows it again.
    harness.find("category:Stone & Surface")->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_Space);
    EXPECT_EQ(defaults->stringValue(FoldersPageModel::hiddenCategoriesKey), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.find("section:Stone & Surface"); }));

    // Two chips clicked one straight after the other both count: a chip's
    // click rebuilds no chip.
    click(harness.find("category:Stone & Surface"));
    click(harness.find("category:Ancient & Classical"));
    EXPECT_EQ(defaults->stringValue(FoldersPageModel::hiddenCategoriesKey), "Ancient & Classical,Stone & Surface");

    click(harness.find("allCategories"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.find("section:Ancient & Classical"); }));
    click(harness.find("allCategories"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !harness.find("section:Ancient & Classical"); }));
}

// No download server (this build names none): the page's first line says so
// and where to set one, the cards without a picture on disk show their names
// over a still field, and their apply buttons say why they are off and ask
// for no folders. With HALCYONITE_SCREENSHOT_UI_DIR set it saves
// page-folders-no-server-light/-dark.png.
TEST_F(FoldersPanelView, WithoutAServerThePageSaysSoAndNoCardSpins)
{
    const FolderIcon icon = FolderIcon::icons(FolderIconCategory::textileWeave).front();
    const std::string cardName = "icon:" + std::string(icon.id);
    // The category whose pictures are on disk is hidden: the page shows
    // only cards that no picture will come to.
    defaults->setString(FoldersPageModel::hiddenCategoriesKey, "Ancient & Classical");
    for (bool dark : {false, true}) {
        ASSERT_TRUE(showPage(dark));
        ASSERT_TRUE(test::runUntil([&] { return manager->images().size() == 12; }));
        QQuickItem* notice = harness.find("downloadServerNotice");
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_TRUE(notice->property("text").toString().startsWith("No download server is set"));
        QQuickItem* card = harness.find(cardName.c_str());
        ASSERT_TRUE(card);
        EXPECT_EQ(card->property("name").toString(),
                  QString::fromUtf8(icon.displayName.data(), qsizetype(icon.displayName.size())));
        // No spinner anywhere on the page: nothing is on its way.
        std::function<int(QQuickItem*)> spinning = [&](QQuickItem* item) {
            int n =
                item->objectName() == "placeholderSpinner" && item->isVisible() && item->property("running").toBool();
            for (QQuickItem* child : item->childItems())
                n += spinning(child);
            return n;
        };
        EXPECT_EQ(spinning(harness.root()), 0);
        QQuickItem* apply = QmlViewHarness::findIn(card, QStringLiteral("applyButton"));
        ASSERT_TRUE(apply);
        EXPECT_EQ(QQmlProperty(apply, QStringLiteral("Accessible.description"), qmlContext(apply)).read().toString(),
                  "No download server is set");
        click(apply);
        EXPECT_TRUE(store->assignments().empty());
        QCursor::setPos(harness.window()->mapToGlobal(QPoint(4, 4)));
        QTest::mouseMove(harness.window(), QPoint(4, 4));
        if (!qEnvironmentVariableIsEmpty("HALCYONITE_SCREENSHOT_UI_DIR"))
            EXPECT_TRUE(harness.waitForStillPicture()) << "the page never came to rest for its photograph";
        testing::saveScreenshot(harness.grab(), QStringLiteral("page-folders-no-server"), dark);
    }
}

// A screen reader's tree holds a card's spinner while its picture is on its
// way, and not once the picture is here or will not come: a hidden spinner
// kept an "In progress" on every card, with no place on the screen. One
// category's pictures are on disk, one's are asked of a server that never
// answers, and the rest get "not found".
TEST_F(FoldersPanelView, OnlyASpinnerOnItsWayIsInTheReadersTree)
{
    test::LoopbackHttpsServer server;
    ASSERT_TRUE(server.ok()) << server.error().toStdString();
    for (const FolderIcon& icon : FolderIcon::icons(FolderIconCategory::textileWeave))
        server.routeSilent(FolderIconManager::addressPath(icon));
    DownloadServer downloads;
    downloads.baseUrl = server.baseUrl();
    downloads.trustedCertificates = server.certificates();
    downloads.applicationSupport = root() / "support";
    // The silent server's pictures stay on their way for the whole test.
    downloads.transferTimeout = std::chrono::minutes(10);
    downloads.downloadDeadline = std::chrono::minutes(10);
    useServer(downloads);
    ASSERT_TRUE(showPage(false));

    auto cardOf = [&](const FolderIcon& icon) { return harness.find(("icon:" + std::string(icon.id)).c_str()); };
    auto failed = [&](const FolderIcon& icon) {
        QQuickItem* card = cardOf(icon);
        return card && !card->property("failureText").toString().isEmpty();
    };
    ASSERT_TRUE(test::runUntil([&] {
        const auto& all = FolderIcon::builtInIcons();
        return manager->images().size() == 12 && std::all_of(all.begin(), all.end(), [&](const FolderIcon& icon) {
                   return icon.category == FolderIconCategory::ancientClassical ||
                          icon.category == FolderIconCategory::textileWeave || failed(icon);
               });
    }, 60000));
    EXPECT_TRUE(harness.waitForFrame());

    // What a reader walks: the window's accessible children, down.
    std::set<QObject*> inTree;
    QStringList hidden;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (!child)
                continue;
            inTree.insert(child->object());
            if (child->state().invisible && child->role() == QAccessible::Animation)
                hidden << child->text(QAccessible::Name);
            walk(child);
        }
    };
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(harness.window());
    ASSERT_TRUE(window);
    walk(window);
    EXPECT_TRUE(hidden.isEmpty()) << hidden.size() << " hidden: " << hidden.join(", ").toStdString();

    const struct {
        FolderIconCategory category;
        const char* state;
        bool spinnerInTree;
    } cases[] = {{FolderIconCategory::ancientClassical, "picture here", false},
                 {FolderIconCategory::textileWeave, "on its way", true},
                 {FolderIconCategory::botanicalPrint, "not found", false}};
    for (const auto& c : cases) {
        for (const FolderIcon& icon : FolderIcon::icons(c.category)) {
            SCOPED_TRACE(std::string(icon.id) + ", " + c.state);
            QQuickItem* card = cardOf(icon);
            ASSERT_TRUE(card);
            QQuickItem* spinner = QmlViewHarness::findIn(card, QStringLiteral("placeholderSpinner"));
            ASSERT_TRUE(spinner);
            EXPECT_EQ(spinner->isVisible(), c.spinnerInTree);
            EXPECT_EQ(inTree.count(spinner) == 1, c.spinnerInTree);
        }
    }
}

// At the window's opening width every card's title is whole.
TEST_F(FoldersPanelView, AtTheOpeningWidthEveryTitleIsWhole)
{
    ASSERT_TRUE(harness.show("import Halcyonite.Artwork\nFoldersPanel { width: 980; height: 600 }", {980, 600}));
    harness.root()->setPosition({0, 0});
    ASSERT_TRUE(test::runUntil([&] { return manager->images().size() == 12; }));
    EXPECT_TRUE(harness.waitForFrame());
    QStringList cut;
    int titles = 0;
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (item->objectName() == "iconName") {
            ++titles;
            if (item->property("truncated").toBool())
                cut << item->property("text").toString();
        }
        for (QQuickItem* child : item->childItems())
            visit(child);
    };
    visit(harness.root());
    EXPECT_EQ(titles, int(FolderIcon::builtInIcons().size()));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();

}

TEST_F(FoldersPanelView, AGroupOpensToItsFoldersAndClearAllAsksFirst)
{
    ASSERT_TRUE(showPage(false));
    ASSERT_TRUE(test::runUntil([&] { return manager->images().size() == 12; }));
    FoldersPageModel page;
    const FolderIcon icon = FolderIcon::icons(FolderIconCategory::ancientClassical).front();
    ASSERT_TRUE(page.applyIcon(QString::fromUtf8(icon.id.data(), qsizetype(icon.id.size())), {folder("Photos")}));

    // Scrolled down by the jump button, the applied section is in view.
    // The page lays the new group out on its next polish.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* applied = harness.find("appliedSection");
        return harness.find("groupHeader")
            && harness.find("foldersScroll")->property("contentHeight").toDouble() >= applied->y() + applied->height();
    }));
    click(harness.find("jumpToApplied"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !harness.find("jumpToApplied")->isVisible(); }));
    // The scroll has come to rest at the section (or the page's end) before
    // anything in it is clicked.
    QQuickItem* scroller = harness.find("foldersScroll");
    QQuickItem* applied = harness.find("appliedSection");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        if (harness.root()->property("scrolling").toBool())
            return false;
        const double end = scroller->property("contentHeight").toDouble()
            + scroller->property("bottomMargin").toDouble() - scroller->height();
        return std::abs(scroller->property("contentY").toDouble() - std::max(0.0, std::min(applied->y(), end))) < 0.5;
    }));
    QPointer<QQuickItem> header = harness.find("groupHeader");
    ASSERT_TRUE(header);
    EXPECT_FALSE(harness.find("folder:Photos"));
    click(header);
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.find("folder:Photos"); }));
    // Opening a group rebuilds no card: the header the click landed on is
    // the one still shown, so the next click is not lost.
    EXPECT_EQ(header.data(), harness.find("groupHeader"));
    // The row shows the icon the folder carries, as a file manager shows it.
    QQuickItem* row = harness.find("folder:Photos");
    const auto icons = row->findChildren<QQuickItem*>(QStringLiteral("folderIcon"));
    ASSERT_EQ(icons.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return icons.front()->property("status").toInt() == 1; }))
        << "the picture on the folder loads";
    EXPECT_TRUE(icons.front()->isVisible());
    if (!qEnvironmentVariableIsEmpty("HALCYONITE_SCREENSHOT_UI_DIR")) {
        // The photograph waits for the page under the open group to stop
        // moving and growing.
        QQuickItem* scroll = harness.find("foldersScroll");
        ASSERT_TRUE(scroll);
        QPointF last{-1, -1};
        EXPECT_TRUE(QTest::qWaitFor([&] {
            (void)harness.waitForFrame();
            const QPointF now{scroll->property("contentY").toDouble(), scroll->property("contentHeight").toDouble()};
            return std::exchange(last, now) == now;
        })) << "the open group never came to rest for its photograph";
    }
    testing::saveScreenshot(harness.grab(), QStringLiteral("page-folders-applied"), false);

    // Clear All with the mouse, straight after.
    click(harness.find("clearAll"));
    // The sheet is drawn on the window's overlay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return testing::findInWindow(harness, "confirmButton") != nullptr; }));
    click(testing::findInWindow(harness, "confirmButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.find("emptyApplied")->isVisible(); }));
    EXPECT_TRUE(store->assignments().empty() || !store->assignments().front().iconID);
}

// A download that failed says so on its card ("Couldn't download this
// icon."), and the page scrolls far enough that nothing of it stays under
// the jump button: on a view tall enough that the button still shows at
// the page's end, the end of the page lies above the button.
TEST_F(FoldersPanelView, AtThePagesEndNothingLiesUnderTheJumpButton)
{
    DownloadServer server;
    server.baseUrl = QStringLiteral("https://127.0.0.1:9");
    server.applicationSupport = root() / "support";
    FolderIconManager refused(server);
    FolderIconServices::install({&refused, store.get(), defaults.get(), {}});
    // Only cards no picture will come to: the category on disk is hidden.
    defaults->setString(FoldersPageModel::hiddenCategoriesKey, "Ancient & Classical");
    for (const int height : {600, 868, 1040}) {
        SCOPED_TRACE(height);
        ASSERT_TRUE(harness.show(QStringLiteral("import Halcyonite.Artwork\nFoldersPanel { width: 980; height: %1 }")
                                     .arg(height)
                                     .toUtf8(),
                                 {980, height}));
        harness.root()->setPosition({0, 0});
        QQuickItem* scroller = harness.find("foldersScroll");
        QQuickItem* jump = harness.find("jumpToApplied");
        QQuickItem* applied = harness.find("appliedSection");
        ASSERT_TRUE(scroller && jump && applied);
        // Every card without a picture on disk says why once its download
        // is refused.
        std::function<int(QQuickItem*)> failed = [&](QQuickItem* item) {
            int n = item->objectName() == "downloadFailure" && item->isVisible();
            for (QQuickItem* child : item->childItems())
                n += failed(child);
            return n;
        };
        ASSERT_TRUE(test::runUntil([&] { return failed(harness.root()) >= 36; }, 30000))
            << failed(harness.root()) << " cards say their download failed";
        auto end = [&] {
            return scroller->property("contentHeight").toDouble() + scroller->property("bottomMargin").toDouble()
                - scroller->height();
        };
        scroller->setProperty("contentY", end());
        // The button's slide and fade settle.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return jump->opacity() == 0 || jump->opacity() == 1;
        }));
        QTest::qWait(300);
        ASSERT_DOUBLE_EQ(scroller->property("contentY").toDouble(), end());
        if (!jump->isVisible())
            continue;
        const QRectF button = jump->mapRectToScene(QRectF(0, 0, jump->width(), jump->height()));
        const QRectF last = applied->mapRectToScene(QRectF(0, 0, applied->width(), applied->height()));
        EXPECT_LE(last.bottom(), button.top()) << "the page's last section runs under the jump button";
    }
    FolderIconServices::install({manager.get(), store.get(), defaults.get(), {}});
}


// The jump button covers nothing of the page: not the cards (their titles
// were under it as the page opened on a small window), not the page's end.
// At the page's sizes on screens of 960 x 600 (the window as large as the
// screen) and 1280 x 720 (the window as it opens, and as large as the
// screen), scrolled from the top to the end, every card's part in sight
// lies clear of the button while it shows.
TEST_F(FoldersPanelView, TheJumpButtonCoversNoCardAtAnyScroll)
{
    for (const QSize page : {QSize(960, 470), QSize(980, 540), QSize(1280, 590)}) {
        SCOPED_TRACE(std::to_string(page.width()) + " x " + std::to_string(page.height()));
        ASSERT_TRUE(harness.show(QStringLiteral("import Halcyonite.Artwork\nFoldersPanel { width: %1; height: %2 }")
                                     .arg(page.width())
                                     .arg(page.height())
                                     .toUtf8(),
                                 page));
        harness.root()->setPosition({0, 0});
        ASSERT_TRUE(test::runUntil([&] { return manager->images().size() == 12; }));
        ASSERT_TRUE(harness.waitForFrame());
        QQuickItem* scroller = harness.find("foldersScroll");
        QQuickItem* jump = harness.find("jumpToApplied");
        ASSERT_TRUE(scroller && jump);
        auto inScene = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        const double end = scroller->property("contentHeight").toDouble() - scroller->height();
        ASSERT_GT(end, 0);
        int looked = 0;
        for (double y = 0; y <= end + 60; y += 60) {
            scroller->setProperty("contentY", std::min(y, end));
            // The button's slide and fade settle.
            QTest::qWait(260);
            ASSERT_TRUE(QTest::qWaitFor([&] { return jump->opacity() == 0 || jump->opacity() == 1; }));
            if (!jump->isVisible())
                continue;
            ++looked;
            const QRectF button = inScene(jump);
            const QRectF view = inScene(scroller);
            std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
                if (item->isVisible() && (item->objectName().startsWith("icon:") || item->objectName() == "iconName")) {
                    const QRectF shown = inScene(item) & view;
                    EXPECT_FALSE(shown.intersects(button))
                        << item->objectName().toStdString() << " " << item->property("text").toString().toStdString()
                        << " under the button at scroll " << scroller->property("contentY").toDouble();
                }
                for (QQuickItem* child : item->childItems())
                    visit(child);
            };
            visit(harness.root());
        }
        EXPECT_GT(looked, 0) << "the button never showed";
    }
}

// The keyboard's focus stays in sight on the folders page: Tab from the
// first chip through the filter row (wider than a small window's page, so it
// scrolls sideways) and on into the cards below the view scrolls each
// focused control wholly into every clipping view it sits in. At the page's
// size on a 960 x 600 screen the last chips and the second row of cards lay
// outside, and the focus walked on where nobody could see it.
TEST_F(FoldersPanelView, TabKeepsTheFocusedControlInSight)
{
    ASSERT_TRUE(harness.show("import Halcyonite.Artwork\nFoldersPanel { width: 960; height: 470 }", {960, 470}));
    harness.root()->setPosition({0, 0});
    ASSERT_TRUE(test::runUntil([&] { return manager->images().size() == 12; }));
    ASSERT_TRUE(harness.waitForFrame());
    QQuickItem* first = harness.find("allCategories");
    ASSERT_TRUE(first);
    first->forceActiveFocus(Qt::TabFocusReason);
    std::set<QString> chipsSeen;
    int cardsSeen = 0;
    for (int press = 0; press < 16; ++press) {
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        QQuickItem* focused = harness.window()->activeFocusItem();
        ASSERT_TRUE(focused) << "nothing focused after Tab " << press + 1;
        const QString name = focused->objectName().isEmpty() ? focused->property("text").toString() : focused->objectName();
        SCOPED_TRACE("Tab " + std::to_string(press + 1) + ": " + name.toStdString());
        if (name.startsWith("category:"))
            chipsSeen.insert(name);
        else
            ++cardsSeen;
        const QRectF shown(0, 0, focused->width(), focused->height());
        for (QQuickItem* view = focused->parentItem(); view; view = view->parentItem()) {
            if (!view->clip())
                continue;
            const QRectF inView = focused->mapRectToItem(view, shown);
            EXPECT_TRUE(QRectF(0, 0, view->width(), view->height()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(inView))
                << "outside " << view->objectName().toStdString() << " (" << view->width() << " x " << view->height()
                << "): at " << inView.x() << ", " << inView.y() << " size " << inView.width() << " x "
                << inView.height();
        }
    }
    EXPECT_EQ(chipsSeen.size(), 6u) << "every category's chip was on the way";
    EXPECT_GE(cardsSeen, 8) << "the walk went on past the first row of cards";
}

} // namespace
} // namespace halcyonite
