// The folders page's rules over a real assignment store, folder-icon
// manager and user defaults in a temporary home: the hidden categories and
// their stored text, the apply action, the applied groups and their sizes,
// and Clear All that asks until told not to.
#include "ArtworkTestSupport.h"
#include "LocalFolderMetadata.h"
#include "artwork/DownloadServer.h"
#include "artwork/FolderAssignmentStore.h"
#include "artwork/FolderIcon.h"
#include "artwork/FolderIconManager.h"
#include "artwork/FoldersPageModel.h"
#include "platform/CustomFolderIcon.h"
#include "platform/SettingsFile.h"
#include "support/TempHome.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace halcyonite {
namespace {

namespace fs = std::filesystem;

using Category = FolderIconCategory;

TEST(FoldersPageCategories, OnlyExactTitlesHideTheirCategories)
{
    // The text is a comma-separated list of titles. Empty pieces and unknown names are dropped and
    // a repeated title counts once, but nothing is trimmed or case-folded: the leading space in "
    // Stone & Surface" is enough to make it unknown.
    const struct {
        const char* raw;
        std::set<Category> hidden;
    } cases[] = {
        {"", {}},
        {"Stone & Surface,,Stone & Surface,", {Category::stoneSurface}},
        {"stone & surface", {}},
        {" Stone & Surface", {}},
        {"Ancient & Classical,Unknown,Geometric & Modern", {Category::ancientClassical, Category::geometricModern}},
        {",,,", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoldersPageModel::hiddenCategories(c.raw), c.hidden) << c.raw;
}

TEST(FoldersPageCategories, TogglesRewriteTheStoredText)
{
    // The titles in catalogue order, without spaces around the commas; a title with a space before
    // it would not be read back as hidden.
    const std::string all = "Ancient & Classical,Textile & Weave,Botanical & Print,Watercolor & Paint,"
                            "Stone & Surface,Geometric & Modern";
    // The choice rests on the categories really hidden, not on whether the text is empty. One
    // valid title is enough to turn the toggle into Show All, while "Bogus" hides nothing and so
    // still gives Hide All.
    EXPECT_EQ(FoldersPageModel::toggledAll(""), all);
    EXPECT_EQ(FoldersPageModel::toggledAll(all), "");
    EXPECT_EQ(FoldersPageModel::toggledAll("Textile & Weave"), "") << "one hidden: Show All";
    EXPECT_EQ(FoldersPageModel::toggledAll("Bogus"), all) << "nothing really hidden: Hide All";
    EXPECT_EQ(FoldersPageModel::toggledCategory("", Category::botanicalPrint), "Botanical & Print");
    EXPECT_EQ(FoldersPageModel::toggledCategory("Bogus,Botanical & Print", Category::botanicalPrint), "")
        << "the last hidden one shown again leaves the empty text, without the unknown name";
}

TEST(FoldersPageCategories, SizesAreTruncatedToWholePercents)
{
    // Truncation, not rounding: 0.8999 gives 89.99 and so 89%. 0.29 has no exact binary form, and
    // times 100 it comes out just below 29, hence 28%.
    const struct {
        double scale;
        const char* text;
    } cases[] = {{0.8, "80%"}, {0.9, "90%"}, {0.8999, "89%"}, {1.2, "120%"}, {0.5, "50%"}, {0.29, "28%"}};
    for (const auto& c : cases)
        EXPECT_EQ(FoldersPageModel::percentText(c.scale), c.text) << c.scale;
}

// This build names no download server: no picture that is not on disk ever
// comes, so the page must say so rather than wait, and its apply action must
// say why it is off. With a server, the same cards wait for their pictures.
TEST(FoldersPageServer, WithoutAServerThePageSaysSoAndWaitsForNothing)
{
    // The notice names the settings file's place, which is made as it is
    // found: in a home of the test's own, not the user's.
    test::TempHome home;
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    FolderAssignmentStore store(root / "data");
    platform::SettingsFile defaults(root / "settings.plist");
    const FolderIcon& icon = FolderIcon::builtInIcons()[0];
    const QString id = QString::fromUtf8(icon.id.data(), qsizetype(icon.id.size()));
    struct Case {
        const char* what;
        QString baseUrl;
        bool missing;
    };
    // The same page is checked with and without a server address. The address is never contacted,
    // because no loading pass is started.
    for (const Case& c :
         {Case{"no server", QString(), true}, Case{"a server", QStringLiteral("https://127.0.0.1:9"), false}}) {
        SCOPED_TRACE(c.what);
        DownloadServer server;
        server.applicationSupport = root / "support";
        server.baseUrl = c.baseUrl;
        FolderIconManager manager(server); // no loading pass: nothing is fetched
        int asked = 0;
        // The page is handed nothing when it is made; it works with the services installed here.
        // The chooser counts its calls and returns an empty list, which is what a cancelled dialog
        // gives.
        FolderIconServices::install({&manager, &store, &defaults, [&](const QString&, const QString&) {
                                         ++asked;
                                         return QList<QUrl>{};
                                     }});
        FoldersPageModel page;
        EXPECT_EQ(page.downloadServerMissing(), c.missing);
        EXPECT_EQ(FoldersPageModel::installedServerMissing(), c.missing);
        // Applying is off in both cases, because the picture is not on disk, and the refusal comes
        // before the chooser is opened. What differs below is only the explanation given.
        EXPECT_FALSE(page.canApply(id));
        EXPECT_FALSE(page.chooseFoldersAndApply(id));
        EXPECT_EQ(asked, 0);
        if (c.missing) {
            // How to set one with the program's own option: the settings
            // file is no file to edit by hand.
            EXPECT_TRUE(page.downloadServerNotice().startsWith("No download server is set, so folder icons cannot "
                                                               "download. To set one, quit Halcyonite and run: "))
                << page.downloadServerNotice().toStdString();
            EXPECT_TRUE(page.downloadServerNotice().endsWith(QString::fromUtf8(" --download-server https://\u2026")))
                << page.downloadServerNotice().toStdString();
            EXPECT_FALSE(page.downloadServerNotice().contains("settings.plist"));
            EXPECT_FALSE(page.downloadServerNotice().contains('\n'));
            EXPECT_FALSE(page.isWaiting(id));
            EXPECT_EQ(page.applyUnavailableReason(id), "No download server is set");
        } else {
            EXPECT_EQ(page.downloadServerNotice(), "");
            EXPECT_TRUE(page.isWaiting(id));
            // No reason is given although applying is off: the card is waiting for its picture,
            // which already tells the user why.
            EXPECT_EQ(page.applyUnavailableReason(id), "");
        }
        // The catalogue's names are there either way.
        EXPECT_EQ(page.sections().size(), 6);
    }
    // The installed services point at objects belonging to this test, so they are taken out before
    // it ends. With none installed, the server counts as missing.
    FolderIconServices::install({});
    EXPECT_TRUE(FoldersPageModel::installedServerMissing());
}

// Real objects over one temporary folder: the manager, store and settings file are installed as
// services, and the page reaches them from there. A test puts the folders the user would pick into
// "chosen" before it calls the page, and finds in "asked" what the chooser was told.
class FoldersPage : public testing::Test {
protected:
    void SetUp() override
    {
        // Two catalogue pictures are on disk already: the manager's loading
        // pass shows them without any download.
        const fs::path pictures = root() / "support" / FolderIconManager::folderName;
        fs::create_directories(pictures);
        for (const FolderIcon* icon : {&first(), &second()}) {
            // Declared inside the loop so that each file is flushed and closed at the end of its
            // pass, before the manager reads the folder.
            QFile file(QString::fromStdString((pictures / std::string(icon->fileName)).string()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(test::pngBytes(8, 8, Qt::darkGreen));
        }
        DownloadServer server;
        server.applicationSupport = root() / "support";
        manager = std::make_unique<FolderIconManager>(server);
        store = std::make_unique<FolderAssignmentStore>(root() / "data");
        defaults = std::make_unique<platform::SettingsFile>(root() / "settings.plist");
        // The chooser reads "chosen" at the time of the call, so a test may change it between
        // calls. It appends two strings each time, message and button text, so two entries in
        // "asked" mean one dialog.
        FolderIconServices::install(
            {manager.get(), store.get(), defaults.get(), [this](const QString& message, const QString& accept) {
                 asked << message << accept;
                 return chosen;
             }});
        page = std::make_unique<FoldersPageModel>();
        page->startLoadingPass();
        // The pictures arrive while the event loop runs. Waiting for both here lets a test apply
        // either icon at once; before that, the page would refuse it.
        ASSERT_TRUE(test::runUntil([&] { return manager->images().size() == 2; }));
    }
    // Runs before the members are destroyed, so the services never keep pointers to a manager,
    // store or settings file that is gone.
    void TearDown() override { FolderIconServices::install({}); }

    static const FolderIcon& first() { return FolderIcon::builtInIcons()[0]; }
    static const FolderIcon& second() { return FolderIcon::builtInIcons()[1]; }
    // The id is a string view, which need not end in a zero byte, so its length is passed along.
    static QString id(const FolderIcon& icon) { return QString::fromUtf8(icon.id.data(), qsizetype(icon.id.size())); }

    fs::path root() const { return dir.path().toStdString(); }
    // Makes the folder as well as its URL. Calling it again for the same name is harmless, but it
    // would bring back a folder that a test has removed.
    QUrl folder(const char* name) const
    {
        fs::create_directories(root() / "home" / name);
        return QUrl::fromLocalFile(QString::fromStdString((root() / "home" / name).string()));
    }
    // The icon id of each record in stored order, with "-" for a folder that is recorded but has
    // no icon.
    std::vector<std::string> iconsOfRecords() const
    {
        std::vector<std::string> ids;
        for (const FolderAssignment& a : store->assignments())
            ids.push_back(a.iconID.value_or("-"));
        return ids;
    }

    // Members are destroyed in reverse order, so this one, declared first, goes last: the page
    // goes before the objects it uses, and the folder is deleted after all of them.
    QTemporaryDir dir;
    std::unique_ptr<FolderIconManager> manager;
    std::unique_ptr<FolderAssignmentStore> store;
    std::unique_ptr<platform::SettingsFile> defaults;
    std::unique_ptr<FoldersPageModel> page;
    QList<QUrl> chosen;
    QStringList asked;
};

TEST_F(FoldersPage, HidingCategoriesIsStoredAndTakesTheirSections)
{
    EXPECT_EQ(page->sections().size(), 6);
    EXPECT_FALSE(page->anyHidden());
    page->toggleCategory(QStringLiteral("Stone & Surface"));
    // Stored as the title itself, the same text that hiddenCategories() parses.
    EXPECT_EQ(defaults->stringValue(FoldersPageModel::hiddenCategoriesKey), "Stone & Surface");
    EXPECT_EQ(page->sections().size(), 5);
    EXPECT_TRUE(page->anyHidden());
    // Index 4 is Stone & Surface, the fifth title. A hidden category stays in this list, so it can
    // be switched back on, and is left out of sections().
    EXPECT_TRUE(page->categories().at(4).hidden);
    page->toggleAllCategories();
    EXPECT_EQ(page->sections().size(), 6) << "Show All";
    page->toggleAllCategories();
    EXPECT_TRUE(page->sections().isEmpty()) << "Hide All";
    EXPECT_TRUE(FoldersPageModel().sections().isEmpty()) << "a new page reads the stored text";
}

// The folder list cannot be written (a folder stands where the file goes):
// an apply is said to have failed on the page, and nothing shows as applied.
TEST_F(FoldersPage, AnApplyThatCannotBeSavedIsSaidAndNotShownApplied)
{
    const QUrl known = folder("Known");
    store->addAssignment(FolderAssignmentStore::makeFolderAssignment(known.toLocalFile().toStdString()));
    const fs::path file = store->persistenceFile();
    fs::remove(file);
    // The inner folder keeps the one in the file's place from being empty, so it can be neither
    // deleted in one step nor replaced by a file.
    fs::create_directories(file / "blocked");
    QSignalSpy said(page.get(), &FoldersPageModel::statusTextChanged);

    EXPECT_TRUE(page->statusText().isEmpty());
    // One folder already recorded and one new, so both failures happen in a single call: the known
    // record has to go back to having no icon, and the new one must not be added. The status text
    // has to carry both messages together.
    page->applyIcon(id(first()), {known, folder("New")});
    EXPECT_FALSE(page->hasApplied());
    EXPECT_TRUE(page->appliedGroups().isEmpty());
    EXPECT_EQ(iconsOfRecords(), std::vector<std::string>{"-"}) << "the new folder is not listed either";
    EXPECT_GE(said.count(), 1);
    EXPECT_TRUE(page->statusText().contains("could not be saved")) << page->statusText().toStdString();
    EXPECT_TRUE(page->statusText().contains("\"New\" could not be added")) << page->statusText().toStdString();
    EXPECT_FALSE(fs::exists(fs::path(known.toLocalFile().toStdString()) / ".directory"))
        << "the folder is put back as it was";
}

TEST_F(FoldersPage, ApplyingRecordsNewFoldersAndGivesEveryChosenOneTheIcon)
{
    const QUrl known = folder("Known");
    store->addAssignment(FolderAssignmentStore::makeFolderAssignment(known.toLocalFile().toStdString()));
    // The known folder stands between two new ones, so the call has to tell them apart one by one:
    // one existing record plus two new ones makes three.
    chosen = {folder("Photos"), known, folder("Music")};
    ASSERT_TRUE(page->chooseFoldersAndApply(id(first())));
    EXPECT_EQ(
        asked,
        (QStringList{QStringLiteral("Select folders to apply \"%1\"")
                         .arg(QString::fromUtf8(first().displayName.data(), qsizetype(first().displayName.size()))),
                     QStringLiteral("Apply Icon")}));
    ASSERT_EQ(store->assignments().size(), 3u) << "the known folder is not recorded twice";
    EXPECT_EQ(iconsOfRecords(), std::vector<std::string>(3, std::string(first().id)));
    for (const FolderAssignment& a : store->assignments())
        EXPECT_EQ(a.iconScale, 1.0);

    // Cancelled, or an icon whose picture is not here: nothing.
    asked.clear();
    // An empty choice stands for a cancelled dialog. The dialog itself still opens, which accounts
    // for the two strings counted below.
    chosen.clear();
    EXPECT_FALSE(page->chooseFoldersAndApply(id(second())));
    // SetUp wrote pictures for rows 0 and 1 only, so row 5 has none. The choice is filled in for
    // it, so the refusal cannot come from an empty list.
    const FolderIcon& missing = FolderIcon::builtInIcons()[5];
    chosen = {folder("Other")};
    EXPECT_FALSE(page->chooseFoldersAndApply(id(missing)));
    EXPECT_EQ(asked.size(), 2) << "no dialog for an icon without its picture";
    EXPECT_EQ(store->assignments().size(), 3u);
}

TEST_F(FoldersPage, AppliedFoldersAreGroupedByIconAndResizedTogether)
{
    EXPECT_FALSE(page->hasApplied());
    // The second icon is applied first, so groups listed in the order of applying would differ
    // from groups sorted by id if the first icon's id sorts first.
    page->applyIcon(id(second()), {folder("B1")});
    page->applyIcon(id(first()), {folder("A1"), folder("A2")});
    // A record without an icon. It must stay out of the groups and must not count in the average
    // size.
    store->addAssignment(FolderAssignmentStore::makeFolderAssignment((root() / "home" / "plain").string()));
    ASSERT_TRUE(page->hasApplied());
    page->commitScale(folder("A2").toLocalFile(), 0.5);
    page->commitScale(folder("B1").toLocalFile(), 1.2);
    // A1 keeps 1.0, so the average is 2.7 / 3 = 0.9. Dividing by the four records instead would
    // give 0.675.
    EXPECT_DOUBLE_EQ(page->resizeAllScale(), (1.0 + 0.5 + 1.2) / 3);

    QList<AppliedIconGroup> groups = page->appliedGroups();
    ASSERT_EQ(groups.size(), 2);
    // Groups are sorted by icon id. The expected position is worked out from the ids, so the test
    // does not depend on which of the two catalogue rows sorts first.
    const bool firstSortsFirst = std::string(first().id) < std::string(second().id);
    EXPECT_EQ(groups[firstSortsFirst ? 0 : 1].count, "2 folders");
    EXPECT_EQ(groups[firstSortsFirst ? 1 : 0].count, "1 folder");
    EXPECT_TRUE(page->expandedGroups().isEmpty());
    // Opening a group leaves the list of groups as it is.
    QSignalSpy appliedChanged(page.get(), &FoldersPageModel::appliedChanged);
    page->toggleGroup(id(first()));
    EXPECT_EQ(page->expandedGroups(), QStringList{id(first())});
    // Opening a group must not announce a change of the applied list, or whatever shows the groups
    // would rebuild them for a mere unfolding.
    EXPECT_EQ(appliedChanged.count(), 0);
    groups = page->appliedGroups();
    const QList<AppliedFolderRow> rows = groups[firstSortsFirst ? 0 : 1].rows;
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].name, "A1") << "in the order the folders were added";
    EXPECT_FALSE(rows[0].missing);

    // Resize All reaches every applied folder.
    page->resizeAll(0.8);
    for (const FolderAssignment& a : store->assignments()) {
        // The plain folder has no icon to draw, so its scale is not checked.
        if (a.iconID) {
            EXPECT_EQ(a.iconScale, 0.8) << a.folderName;
        }
    }
    EXPECT_DOUBLE_EQ(page->resizeAllScale(), 0.8);

    // Resetting takes the icon off both A folders, so their group disappears and B1's is the only
    // one left, at index 0.
    page->resetGroup(id(first()));
    groups = page->appliedGroups();
    ASSERT_EQ(groups.size(), 1);

    // A folder gone from its place shows as missing.
    fs::remove_all(root() / "home" / "B1");
    page->toggleGroup(id(second()));
    // The record outlives its folder: the row is still listed, only marked as missing.
    EXPECT_TRUE(page->appliedGroups()[0].rows[0].missing);
}

TEST_F(FoldersPage, ARowShowsTheIconItsFolderCarriesNow)
{
    const QUrl photos = folder("Photos");
    const fs::path path = photos.toLocalFile().toStdString();
    ASSERT_TRUE(page->applyIcon(id(first()), {photos}));
    page->toggleGroup(id(first()));
    // Asks the page afresh on each call. value() gives a default row when there is no group or
    // row, so a missing one shows as an empty string instead of an index out of range.
    const auto rowIcon = [&] { return page->appliedGroups().value(0).rows.value(0).icon; };
    // The expected value comes from the folder itself, not from the store's record, so the row is
    // compared with what is really set there.
    const auto carried = [&] {
        const auto picture = platform::CustomFolderIcon::current(path);
        return picture ? QUrl::fromLocalFile(QString::fromStdString(picture->string())).toString() : QString();
    };
    const QString full = rowIcon();
    // Must hold before the comparison: two empty strings would also be equal.
    ASSERT_FALSE(full.isEmpty());
    EXPECT_EQ(full, carried());

    // Drawn at half size: the row shows the smaller icon, margins and all.
    page->commitScale(photos.toLocalFile(), 0.5);
    const QString half = rowIcon();
    // The smaller picture lies in a file of another name, so anything that caches pictures by URL
    // loads the new one.
    EXPECT_NE(half, full);
    EXPECT_EQ(half, carried());
    const QImage shown(QUrl(half).toLocalFile());
    ASSERT_FALSE(shown.isNull());
    // At 0.5 the drawn square begins 128 pixels in from the edge of the 512-pixel icon, so pixel
    // 4, 4 lies well outside it.
    EXPECT_EQ(shown.pixelColor(4, 4).alpha(), 0) << "a transparent margin";

    // The catalogue's pictures gone: the folder still carries its icon.
    manager->clearCache();
    // The row depends on the picture written for the folder, not on the catalogue's copy in the
    // manager.
    EXPECT_EQ(rowIcon(), half);

    // An icon set by another program is what the folder shows.
    const fs::path theirs = root() / "theirs.png";
    QFile file(QString::fromStdString(theirs.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test::pngBytes(8, 8, Qt::red));
    // Closed before it is used, so that the whole picture is on disk when it is set as the icon.
    file.close();
    // Set directly on the folder, past the store. The record still names the first icon at half
    // size, yet the row must follow the folder.
    ASSERT_TRUE(platform::CustomFolderIcon::set(path, theirs).ok());
    EXPECT_EQ(rowIcon(), QUrl::fromLocalFile(QString::fromStdString(theirs.string())).toString());
}

TEST_F(FoldersPage, ClearAllAsksUntilToldNotTo)
{
    page->applyIcon(id(first()), {folder("A")});
    page->clearAllTapped();
    EXPECT_TRUE(page->showClearAllConfirmation());
    EXPECT_FALSE(page->clearAllDontAskAgain());
    page->setClearAllDontAskAgain(true);
    page->cancelClearAll();
    EXPECT_FALSE(page->showClearAllConfirmation());
    EXPECT_TRUE(page->hasApplied()) << "Cancel changes nothing";
    // The switch was on when the dialog was cancelled; only a confirmed clearing stores it.
    EXPECT_FALSE(defaults->contains(FoldersPageModel::clearAllConfirmationKey));

    page->clearAllTapped();
    EXPECT_FALSE(page->clearAllDontAskAgain()) << "the switch starts off each time";
    page->setClearAllDontAskAgain(true);
    page->confirmClearAll();
    EXPECT_FALSE(page->hasApplied());
    // The stored value says whether to ask, so "don't ask again" is written as false. With the key
    // absent, as at the start of this test, the page asks.
    EXPECT_EQ(defaults->boolValue(FoldersPageModel::clearAllConfirmationKey), false);

    page->applyIcon(id(first()), {folder("A")});
    // A second page over the same store and settings: it has to learn of the choice from the
    // stored value, and it clears what the first page applied.
    FoldersPageModel again;
    again.clearAllTapped();
    EXPECT_FALSE(again.showClearAllConfirmation());
    EXPECT_FALSE(again.hasApplied()) << "cleared without asking";
}

} // namespace
} // namespace halcyonite
