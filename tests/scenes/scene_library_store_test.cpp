// The scene library store: saving, renaming and deleting against its file,
// what the list shows when a write fails, and what happens to a library file
// that cannot be read.

#include "scenes/PreviewFileName.h"
#include "scenes/SceneIdText.h"
#include "scenes/SceneLibraryStore.h"
#include "scenes/SceneRecordCoding.h"
#include "scenes/SceneTestFixtures.h"

#include "platform/PythonPeer.h"

#include "support/TempHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

namespace halcyonite {
namespace {

namespace fs = std::filesystem;
using test::LibraryFolder;
using test::readBytes;
using test::samplePayload;

// Reads the library file afresh, so a check against its result covers what was written and not
// what the store holds in memory. A failed decode counts as a test failure and gives an empty
// list; EXPECT is needed here because ASSERT cannot be used in a function that returns a value.
std::vector<SceneRecord> recordsOnDisk(const LibraryFolder& folder)
{
    auto decoded = decodeSceneRecords(readBytes(folder.libraryFile()));
    EXPECT_TRUE(decoded) << decoded.error();
    return decoded ? *decoded : std::vector<SceneRecord>{};
}

// Keeps the order and any duplicates, so comparing two results also checks the position and number
// of the scenes.
std::vector<std::string> namesOf(const std::vector<SceneRecord>& records)
{
    std::vector<std::string> names;
    for (const auto& r : records)
        names.push_back(r.name);
    return names;
}

// Makes every later write of the library file fail: a folder that is not
// empty cannot be replaced by a file, even for root.
void blockLibraryFile(const LibraryFolder& folder)
{
    // The file has to go first, since no directory can be created below a path that is a regular
    // file. Its contents are lost, so a test that needs them later must read the bytes before
    // blocking.
    fs::remove(folder.libraryFile());
    fs::create_directories(folder.libraryFile() / "blocked");
}

void unblockLibraryFile(const LibraryFolder& folder)
{
    // Removes the blocking folder with its contents and puts no file back; the caller restores the
    // old bytes if it wants them.
    fs::remove_all(folder.libraryFile());
}

TEST(SceneLibraryStore, StartsEmptyWithoutWritingAFile)
{
    LibraryFolder folder;
    auto store = folder.open();
    EXPECT_TRUE(store->scenes().empty());
    // Opening a store creates the folders, but the library file appears only once there is
    // something to write.
    EXPECT_TRUE(fs::is_directory(folder.previews()));
    EXPECT_FALSE(fs::exists(folder.libraryFile()));
    EXPECT_TRUE(store->statusText().isEmpty());
    EXPECT_EQ(store->libraryDirectoryURL(), folder.library());
}

TEST(SceneLibraryStore, UsesTheDataFolderByDefault)
{
    // Must come before the store, which works out its default folder when it is constructed.
    test::TempHome home;
    SceneLibraryStore store;
    EXPECT_EQ(store.libraryDirectoryURL(), fs::path(home.dataHome().toStdString()) / "Halcyonite" / "SceneLibrary");
}

TEST(SceneLibraryStore, SavesNamedScenesWithPreviewsAtTheEnd)
{
    LibraryFolder folder;
    auto store = folder.open();
    QSignalSpy changed(store.get(), &SceneLibraryStore::scenesChanged);

    // One save: the name as typed, the theme, and the name expected in the record.
    struct Case {
        std::string typed;
        Theme theme;
        std::string stored;
    };
    // Outer white space is trimmed, and a name with nothing left becomes the theme's title plus
    // "Scene", so " \t\n " with the weather theme is stored as "Weather Scene". The last entry
    // repeats the stored name of the first to show that names need not be unique.
    const std::vector<Case> cases{
        {"  Dawn over water \n", Theme::tide, "Dawn over water"},
        {" \t\n ", Theme::weather, "Weather Scene"},
        {"", Theme::liquidGlass, "Liquid Glass Scene"},
        {"Dawn over water", Theme::tide, "Dawn over water"},
    };
    std::vector<QUuid> ids;
    for (const auto& c : cases) {
        // Each scene gets its own time, so a record that reused the time of an earlier save would
        // fail the checks below. The clock then stands still, which lets the times be compared for
        // equality.
        folder.clock.advance(10);
        auto id = store->saveScene(c.typed, c.theme, samplePayload(std::string(rawValue(c.theme))));
        ASSERT_TRUE(id) << id.error();
        ids.push_back(*id);
        // Taken anew in each round, because a save replaces the list and a reference from an
        // earlier round would no longer hold.
        const SceneRecord& saved = store->scenes().back();
        EXPECT_EQ(saved.id, *id);
        EXPECT_EQ(saved.name, c.stored);
        EXPECT_EQ(saved.createdAt, folder.clock.now());
        EXPECT_EQ(saved.updatedAt, folder.clock.now());
        ASSERT_EQ(saved.previewFileName, previewFileNameForId(*id));
        EXPECT_TRUE(fs::is_regular_file(folder.previews() / *saved.previewFileName));
    }
    EXPECT_NE(ids[0], ids[3]) << "the same name twice gives two scenes";
    // One signal for each of the four saves.
    EXPECT_EQ(changed.count(), 4);

    const auto onDisk = recordsOnDisk(folder);
    EXPECT_EQ(namesOf(onDisk), namesOf(store->scenes()));
    // Index 2 is the liquid glass case; its raw theme name went in through samplePayload and must
    // come back from the file unchanged.
    EXPECT_EQ(onDisk[2].payload.themeRawValue, "liquidGlass");
    EXPECT_EQ(onDisk[0].payload.strings, samplePayload().strings);
}

TEST(SceneLibraryStore, SavesWithoutPreviewWhenTheImageCannotBeEncoded)
{
    LibraryFolder folder;
    auto store = folder.open();
    // The null image stands for a preview that cannot be encoded. The save still succeeds, and the
    // record then carries no preview name, in memory as in the file.
    auto id = store->saveScene("Blank", Theme::net, samplePayload("net"), QImage());
    ASSERT_TRUE(id) << id.error();
    EXPECT_FALSE(store->scenes().back().previewFileName.has_value());
    EXPECT_TRUE(fs::is_empty(folder.previews()));
    EXPECT_FALSE(recordsOnDisk(folder).back().previewFileName.has_value());
}

TEST(SceneLibraryStore, RenamesTrimmedAndMovesTheUpdateTime)
{
    LibraryFolder folder;
    auto store = folder.open();
    auto id = *store->saveScene("First", Theme::smoke, samplePayload("smoke"));
    // The clock has not moved since the save, so this is the scene's creation time.
    const SceneTime created = folder.clock.now();
    const auto bytesBefore = readBytes(folder.libraryFile());

    // Blank names and unknown ids change nothing and are no error.
    EXPECT_TRUE(store->renameScene(id, " \n\t"));
    EXPECT_TRUE(store->renameScene(QUuid::createUuid(), "Other"));
    EXPECT_EQ(store->scenes().front().name, "First");
    EXPECT_EQ(readBytes(folder.libraryFile()), bytesBefore);

    // Without this step the creation and update times would be equal, and the checks below could
    // not tell whether the rename moved the right one.
    folder.clock.advance(60);
    ASSERT_TRUE(store->renameScene(id, "  Second  "));
    const SceneRecord& renamed = store->scenes().front();
    EXPECT_EQ(renamed.name, "Second");
    EXPECT_EQ(renamed.createdAt, created);
    EXPECT_EQ(renamed.updatedAt, folder.clock.now());
    EXPECT_EQ(namesOf(recordsOnDisk(folder)), std::vector<std::string>{"Second"});
}

TEST(SceneLibraryStore, DeletesTheRecordAndItsPreview)
{
    LibraryFolder folder;
    auto store = folder.open();
    store->saveScene("Keep", Theme::pulse, samplePayload("pulse"));
    store->saveScene("Drop", Theme::pulse, samplePayload("pulse"));
    // A copy, so it stays valid after the delete has replaced the list. The next test passes the
    // list's own element instead.
    const SceneRecord drop = store->scenes().back();
    const fs::path dropPreview = folder.previews() / *drop.previewFileName;
    ASSERT_TRUE(fs::exists(dropPreview));

    ASSERT_TRUE(store->deleteScene(drop));
    EXPECT_EQ(namesOf(store->scenes()), std::vector<std::string>{"Keep"});
    EXPECT_FALSE(fs::exists(dropPreview));
    EXPECT_TRUE(fs::exists(folder.previews() / *store->scenes().front().previewFileName));
    EXPECT_EQ(namesOf(recordsOnDisk(folder)), std::vector<std::string>{"Keep"});

    // A preview already gone is no obstacle.
    const SceneRecord keep = store->scenes().front();
    // With the preview removed by hand, the delete finds nothing to remove and must still report
    // success.
    fs::remove(folder.previews() / *keep.previewFileName);
    ASSERT_TRUE(store->deleteScene(keep));
    EXPECT_TRUE(store->scenes().empty());
    // Deleting the last scene must leave a file that decodes to an empty list, since recordsOnDisk
    // fails the test if decoding does.
    EXPECT_TRUE(recordsOnDisk(folder).empty());
}

// The list view hands in the element of scenes() itself, which the write
// replaces; the preview to remove is still the right one (under
// AddressSanitizer a read of the replaced list stops the test).
TEST(SceneLibraryStore, DeletesAnElementOfItsOwnList)
{
    LibraryFolder folder;
    auto store = folder.open();
    store->saveScene("First", Theme::pulse, samplePayload("pulse"));
    store->saveScene("Second", Theme::pulse, samplePayload("pulse"));
    // Both paths are worked out before the delete, while both records are still in the list.
    const fs::path firstPreview = folder.previews() / *store->scenes().front().previewFileName;
    const fs::path secondPreview = folder.previews() / *store->scenes().back().previewFileName;

    ASSERT_TRUE(store->deleteScene(store->scenes().front()));
    EXPECT_EQ(namesOf(store->scenes()), std::vector<std::string>{"Second"});
    EXPECT_FALSE(fs::exists(firstPreview));
    EXPECT_TRUE(fs::exists(secondPreview));

    // The id again comes straight from an element of the list that the rename replaces, while the
    // new name is a temporary string of its own.
    ASSERT_TRUE(store->renameScene(store->scenes().front().id, store->scenes().front().name + " renamed"));
    EXPECT_EQ(namesOf(store->scenes()), std::vector<std::string>{"Second renamed"});
}

TEST(SceneLibraryStore, DeletesEveryRecordWithTheIdFromAHandMadeFile)
{
    LibraryFolder folder;
    {
        auto store = folder.open();
        store->saveScene("Twin", Theme::net, samplePayload("net"));
        store->saveScene("Other", Theme::net, samplePayload("net"));
    }
    auto records = recordsOnDisk(folder);
    // Makes the file hold Twin, Other, Twin, with the first and third sharing one id. Loading
    // keeps all three, and a single delete by that id must take both twins and leave Other.
    records.push_back(records.front());
    test::writeBytes(folder.libraryFile(), *encodeSceneRecords(records));

    auto store = folder.open();
    ASSERT_EQ(store->sceneCount(), 3);
    ASSERT_TRUE(store->deleteScene(store->scenes().front()));
    EXPECT_EQ(namesOf(store->scenes()), std::vector<std::string>{"Other"});
}

// A failed write leaves the list (and the preview folder) as the file has it.
TEST(SceneLibraryStore, FailedWritesLeaveTheListAsTheFileHasIt)
{
    LibraryFolder folder;
    auto store = folder.open();
    store->saveScene("One", Theme::space, samplePayload("space"));
    store->saveScene("Two", Theme::space, samplePayload("space"));
    // A copy of the list, as the calls below are compared with the state from before them.
    const auto before = store->scenes();
    const auto fileBefore = readBytes(folder.libraryFile());
    // Counts the entries by walking the folder. The walk uses up its iterator, so the later count
    // starts with a new one.
    const auto previewsBefore = std::distance(fs::directory_iterator(folder.previews()), fs::directory_iterator());
    // Attached after the two good saves, so the count of 0 below speaks only of the calls that
    // fail.
    QSignalSpy changed(store.get(), &SceneLibraryStore::scenesChanged);

    blockLibraryFile(folder);
    // Moves the time on, so that a failed rename which still changed updatedAt in memory would
    // show in the comparison below.
    folder.clock.advance(5);

    auto saved = store->saveScene("Three", Theme::space, samplePayload("space"));
    EXPECT_FALSE(saved);
    EXPECT_FALSE(store->renameScene(before[0].id, "Renamed"));
    EXPECT_FALSE(store->deleteScene(before[1]));

    const fs::path exported = folder.root() / "one.hyx";
    // The export goes outside the library folder and so succeeds while the library file is
    // blocked. It gives the import a readable scene, which leaves the write as the only step that
    // can fail.
    ASSERT_TRUE(store->exportScene(before[0], exported));
    auto imported = store->importSceneFiles({exported});
    EXPECT_FALSE(imported.ok());
    EXPECT_FALSE(imported.importError.has_value()) << "a write failure is no fault of the file";

    EXPECT_EQ(changed.count(), 0);
    ASSERT_EQ(store->scenes().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(store->scenes()[i].name, before[i].name);
        EXPECT_EQ(store->scenes()[i].updatedAt, before[i].updatedAt);
    }
    // A delete may remove the preview only after the list without the record has been written;
    // otherwise a failed write would leave a record naming a missing picture.
    EXPECT_TRUE(fs::exists(folder.previews() / *before[1].previewFileName)) << "delete kept the preview";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.previews()), fs::directory_iterator()), previewsBefore)
        << "save and import took their new previews back";

    // Unblocking leaves no library file, so the saved bytes are written back before a new store
    // reads them.
    unblockLibraryFile(folder);
    test::writeBytes(folder.libraryFile(), fileBefore);
    EXPECT_EQ(namesOf(folder.open()->scenes()), namesOf(before));
}

TEST(SceneLibraryStore, FailsWhenTheFoldersCannotBeMade)
{
    LibraryFolder folder;
    auto store = folder.open();
    // The store opened with its folders in place; they are taken away afterwards so that the save
    // itself runs into the failure.
    fs::remove_all(folder.library());
    test::writeText(folder.library(), "a file where the folder belongs");

    auto saved = store->saveScene("Nowhere", Theme::ascii, samplePayload("ascii"));
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().find("SceneLibrary"), std::string::npos) << saved.error();
    EXPECT_TRUE(store->scenes().empty());
    // Even an import of no files fails here, because it makes sure of the folders before it looks
    // at the list of files.
    EXPECT_FALSE(store->importSceneFiles({}).ok());
}

TEST(SceneLibraryStore, ImportOfNoFilesCreatesTheFoldersOnly)
{
    LibraryFolder folder;
    auto store = folder.open();
    // Removes what opening created, so the folders found below can only come from the import.
    fs::remove_all(folder.library());
    auto result = store->importSceneFiles({});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.importedCount, 0);
    EXPECT_TRUE(fs::is_directory(folder.previews()));
    EXPECT_FALSE(fs::exists(folder.libraryFile()));
}

// ---- a library file that cannot be read ------------------------------------

struct Corruption {
    // Label for the trace, which tells the rounds of the loop apart in a failure message.
    const char* what;
    // Runs on a library file that holds two saved scenes, after the store that wrote them is
    // closed.
    std::function<void(const LibraryFolder&)> apply;
};

// The cases cover bytes that do not decode, property lists that decode but are not a list of
// complete records, and a path that is no file at all.
std::vector<Corruption> corruptions()
{
    return {
        {"text", [](const LibraryFolder& f) { test::writeText(f.libraryFile(), "these are not my scenes"); }},
        {"empty file", [](const LibraryFolder& f) { test::writeText(f.libraryFile(), ""); }},
        {"cut short",
         [](const LibraryFolder& f) {
             auto bytes = readBytes(f.libraryFile());
             // Keeps the first two thirds, so 900 bytes become 600. A binary property list has its
             // trailer at the end, and the cut takes that away.
             bytes.resize(bytes.size() * 2 / 3);
             test::writeBytes(f.libraryFile(), bytes);
         }},
        {"one record without its colours",
         [](const LibraryFolder& f) {
             auto tree = *platform::decodePropertyList(readBytes(f.libraryFile()));
             // Only the second record is damaged and the first stays complete, yet the whole
             // library counts as unreadable. A record holding a NUL, tested further down, is
             // treated differently: it alone is left out.
             auto& second = (*tree.asArray())[1];
             second.asDictionary()->find("payload")->second.asDictionary()->erase("colors");
             test::writeBytes(f.libraryFile(), *platform::encodeBinaryPropertyList(tree));
         }},
        {"a dictionary, not a list",
         [](const LibraryFolder& f) {
             test::writeBytes(f.libraryFile(), *platform::encodeBinaryPropertyList(platform::PropertyList()));
         }},
        {"a folder",
         [](const LibraryFolder& f) {
             fs::remove(f.libraryFile());
             // The inner folder serves as a mark: the test looks for it to see that the folder was
             // moved with its contents.
             fs::create_directories(f.libraryFile() / "inside");
         }},
    };
}

// Writes a starter library with a single scene that has no preview. A second call for the same
// folder replaces the first scene, not adds to it.
void addStarter(const LibraryFolder& folder, const std::string& name)
{
    SceneRecord starter;
    starter.id = QUuid::createUuid();
    starter.name = name;
    starter.payload = samplePayload("neon");
    fs::create_directories(folder.starterRoot().toStdString() + "/StarterScenes");
    test::writeBytes(folder.starterRoot().toStdString() + "/StarterScenes/scenes.binplist",
                     *encodeSceneRecords(std::vector{starter}));
}

TEST(SceneLibraryStore, SetsAsideAnUnreadableLibraryAndStartsWithTheStarters)
{
    for (const auto& corruption : corruptions()) {
        SCOPED_TRACE(corruption.what);
        // A new folder in each round, so the count of set-aside files below is not disturbed by
        // earlier rounds.
        LibraryFolder folder;
        {
            auto store = folder.open();
            store->saveScene("Mine 1", Theme::tide, samplePayload("tide"));
            store->saveScene("Mine 2", Theme::tide, samplePayload("tide"));
        }
        corruption.apply(folder);
        // Looked up after the damage is done; false only in the case that puts a folder in the
        // file's place, where there are no bytes to compare.
        const bool wasFile = fs::is_regular_file(folder.libraryFile());
        const auto damaged = wasFile ? readBytes(folder.libraryFile()) : std::vector<std::uint8_t>{};
        addStarter(folder, "Neon Night");

        auto store = folder.open();
        EXPECT_EQ(namesOf(store->scenes()), std::vector<std::string>{"Neon Night"});
        // The starters are not just shown but written to the usual path, which requires the
        // damaged file to have been moved away first.
        EXPECT_EQ(namesOf(recordsOnDisk(folder)), std::vector<std::string>{"Neon Night"});

        std::vector<fs::path> setAside;
        for (const auto& entry : fs::directory_iterator(folder.library()))
            if (entry.path().filename().string().starts_with("scenes.binplist.unreadable-"))
                setAside.push_back(entry.path());
        ASSERT_EQ(setAside.size(), 1u);
        // The exact name can be expected only because the stamp comes from the test's clock, which
        // nothing has moved here.
        EXPECT_EQ(setAside[0].filename().string(), "scenes.binplist.unreadable-20240501-120000");
        if (wasFile) {
            EXPECT_EQ(readBytes(setAside[0]), damaged) << "the old file is kept byte for byte";
        } else {
            EXPECT_TRUE(fs::is_directory(setAside[0] / "inside"));
        }
        EXPECT_TRUE(store->statusText().contains(QString::fromStdString(setAside[0].filename().string())))
            << store->statusText().toStdString();

        // The next start reads the new library and leaves the old one alone.
        auto again = folder.open();
        EXPECT_EQ(namesOf(again->scenes()), std::vector<std::string>{"Neon Night"});
        // The notice belongs to the start that set the file aside; a start that finds a good
        // library has nothing to report.
        EXPECT_TRUE(again->statusText().isEmpty());
        EXPECT_TRUE(fs::exists(setAside[0]));
    }
}

TEST(SceneLibraryStore, SetAsideNamesNeverCollide)
{
    LibraryFolder folder;
    // Opened once just to create the folders, so that the damaged file can be written below.
    folder.open();
    // The clock stands still, so all three files get the same stamp. The first keeps the plain
    // name and the next two get -2 and -3; without the suffix a later one would overwrite an
    // earlier one.
    for (int i = 0; i < 3; ++i) {
        test::writeText(folder.libraryFile(), "damaged " + std::to_string(i));
        folder.open();
    }
    for (const char* name :
         {"scenes.binplist.unreadable-20240501-120000", "scenes.binplist.unreadable-20240501-120000-2",
          "scenes.binplist.unreadable-20240501-120000-3"})
        EXPECT_TRUE(fs::is_regular_file(folder.library() / name)) << name;
}

// When the library folder is unusable the file in it is neither read nor
// written: the starter merge and a save must not replace it with less.
TEST(SceneLibraryStore, NeverReplacesALibraryItDidNotRead)
{
    LibraryFolder folder;
    {
        auto store = folder.open();
        store->saveScene("Precious", Theme::garden, samplePayload("garden"));
    }
    const auto original = readBytes(folder.libraryFile());
    // Only the previews folder is spoiled. The library file stays intact and readable, so an empty
    // list below means that the store did not read it, not that it was damaged.
    fs::remove_all(folder.previews());
    test::writeText(folder.previews(), "a file where the previews folder belongs");
    // Gives the merge at the start something to add, and with it a reason to write the file.
    addStarter(folder, "Neon Night");

    auto store = folder.open();
    EXPECT_TRUE(store->scenes().empty());
    EXPECT_FALSE(store->saveScene("New", Theme::garden, samplePayload("garden")));
    // Calling the write directly must be refused as well, or it would replace the file with the
    // empty list in memory.
    EXPECT_FALSE(store->persistScenes());
    EXPECT_EQ(readBytes(folder.libraryFile()), original);

    // Once the obstacle is gone, a new store reads the old scene and adds the starter after it,
    // which shows that nothing was lost in between.
    fs::remove(folder.previews());
    EXPECT_EQ(namesOf(folder.open()->scenes()), (std::vector<std::string>{"Precious", "Neon Night"}));
}

// ---- values the writer refuses -------------------------------------------------

// Rewrites the library file with Python's plistlib, which writes what our
// writer refuses: `edit` is Python run on `records`, the decoded list.
void editWithPlistlib(const LibraryFolder& folder, const QString& edit)
{
    // The script loads the list, runs the edit on a line of its own and writes the list back in
    // binary form. The path goes in as an argument and not as part of the script, so it needs no
    // quoting.
    auto run = test::runPython("import plistlib,sys\nrecords = plistlib.load(open(sys.argv[1],'rb'))\n" + edit
                                   + "\nopen(sys.argv[1],'wb').write(plistlib.dumps(records, fmt=plistlib.FMT_BINARY))",
                               {QString::fromStdString(folder.libraryFile().string())});
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(run.ok()) << run.errors.toStdString();
}

// A NUL character in one record's text loads (the reader takes it) but no
// save could ever write it: the record is left out, the file as it was set
// aside first, and every later save, rename, delete and import lands.
TEST(SceneLibraryStore, ARecordHoldingANulIsLeftOutAndLaterSavesLand)
{
    // The doubled backslash passes the escape on to Python, so the script text itself holds no
    // NUL. The three edits place one in the name, in a string inside the payload and in the theme
    // name. They hit the middle record, so the result also shows that its neighbours keep their
    // order.
    const QString edits[] = {
        "records[1]['name'] = 'Harbour\\x00Dawn'",
        "records[1]['payload']['strings']['label'] = 'left\\x00right'",
        "records[1]['payload']['themeRawValue'] = 'ti\\x00de'",
    };
    for (const QString& edit : edits) {
        SCOPED_TRACE(edit.toStdString());
        LibraryFolder folder;
        {
            auto store = folder.open();
            ASSERT_TRUE(store->saveScene("Lighthouse", Theme::tide, samplePayload("tide")));
            ASSERT_TRUE(store->saveScene("Harbour Dawn", Theme::tide, samplePayload("tide")));
            ASSERT_TRUE(store->saveScene("Breakwater", Theme::tide, samplePayload("tide")));
        }
        editWithPlistlib(folder, edit);
        // Read after the edit, as the file set aside must match the edited one and not the one the
        // store wrote.
        const auto bad = readBytes(folder.libraryFile());
        addStarter(folder, "Neon Night");

        auto store = folder.open();
        EXPECT_EQ(namesOf(store->scenes()), (std::vector<std::string>{"Lighthouse", "Breakwater", "Neon Night"}))
            << "the starter merge lands too";
        const fs::path aside = folder.library() / "scenes.binplist.unreadable-20240501-120000";
        ASSERT_TRUE(fs::is_regular_file(aside));
        EXPECT_EQ(readBytes(aside), bad) << "the file as it was, byte for byte";
        EXPECT_TRUE(store->statusText().contains("scenes.binplist.unreadable-20240501-120000"))
            << store->statusText().toStdString();
        EXPECT_EQ(namesOf(recordsOnDisk(folder)), namesOf(store->scenes()));

        ASSERT_TRUE(store->saveScene("Saved After", Theme::tide, samplePayload("tide")));
        ASSERT_TRUE(store->renameScene(store->scenes()[0].id, "Lighthouse Renamed"));
        // Index 1 is Breakwater at this point, because the record with the NUL is no longer in the
        // list.
        ASSERT_TRUE(store->deleteScene(store->scenes()[1]));
        const fs::path exported = folder.root() / "out.hyx";
        ASSERT_TRUE(store->exportScene(store->scenes()[0], exported));
        const auto imported = store->importSceneFiles({exported});
        ASSERT_TRUE(imported.ok()) << imported.error;
        // The save gives Lighthouse, Breakwater, Neon Night, Saved After; the rename changes the
        // first and the delete takes the second. The import then adds the exported scene at the
        // end, although one with the same name is already there.
        const std::vector<std::string> expected{"Lighthouse Renamed", "Neon Night", "Saved After",
                                                "Lighthouse Renamed"};
        EXPECT_EQ(namesOf(store->scenes()), expected);
        EXPECT_EQ(namesOf(recordsOnDisk(folder)), expected);

        auto again = folder.open();
        EXPECT_EQ(namesOf(again->scenes()), expected);
        // The rewritten file no longer holds the bad record, so this start has nothing to set
        // aside or report.
        EXPECT_TRUE(again->statusText().isEmpty()) << again->statusText().toStdString();
    }
}

// ---- preview names from files ----------------------------------------------

TEST(SceneLibraryStore, UsesPreviewNamesFromTheFileOnlyAsPlainNames)
{
    LibraryFolder folder;
    {
        auto store = folder.open();
        // Seven scenes, one for each of the names below, which are assigned by index.
        for (int i = 0; i < 7; ++i)
            store->saveScene("Scene " + std::to_string(i), Theme::magnetic, samplePayload("magnetic"));
    }
    const fs::path victim = folder.root() / "victim.jpg";
    test::writeText(victim, "not yours to delete");
    test::writeText(folder.library() / "beside.jpg", "nor this");
    // Names that step out of the preview folder, name a folder or hold a separator. The absolute
    // path matters on its own: joining it to a folder with the / operator of std::filesystem drops
    // the folder and yields the absolute path itself.
    const std::vector<std::string> unsafe{"../../victim.jpg", victim.string(), "../beside.jpg", "..", ".", "",
                                          "a/b.jpg"};
    auto records = recordsOnDisk(folder);
    for (std::size_t i = 0; i < unsafe.size(); ++i)
        records[i].previewFileName = unsafe[i];
    // The encoder accepts these names, so they do reach the file, and it is the loading that has
    // to drop them.
    test::writeBytes(folder.libraryFile(), *encodeSceneRecords(records));

    auto store = folder.open();
    ASSERT_EQ(store->sceneCount(), 7);
    for (const auto& record : store->scenes()) {
        // Only the preview name is dropped; the scene stays in the list and can still be exported
        // and deleted.
        EXPECT_FALSE(record.previewFileName.has_value()) << record.name;
        EXPECT_FALSE(store->previewPath(record).has_value());
        const fs::path exported = folder.root() / "out.hyx";
        ASSERT_TRUE(store->exportScene(record, exported));
        auto tree = *platform::decodePropertyList(readBytes(exported));
        // The export must leave the key out altogether, as the contents of another file could
        // otherwise travel along in an exported scene.
        EXPECT_EQ(tree.find("previewJPEGData"), nullptr) << record.name;
    }
    // The assertion also ends the loop: if a delete failed, the count would never reach zero.
    while (store->sceneCount() > 0)
        ASSERT_TRUE(store->deleteScene(store->scenes().front()));
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_TRUE(fs::exists(folder.library() / "beside.jpg"));
}

// ---- preview capture ---------------------------------------------------------

TEST(SceneLibraryStore, SavesWithTheCapturedPreviewFromAWorkerThread)
{
    LibraryFolder folder;
    auto store = folder.open();
    // Both spies are in place before the save starts, so neither outcome can be missed.
    QSignalSpy saved(store.get(), &SceneLibraryStore::sceneSaved);
    QSignalSpy failed(store.get(), &SceneLibraryStore::sceneSaveFailed);
    // Atomic because the capture sets it on another thread while the test reads it on this one.
    std::atomic<bool> ranOnWorker{false};
    const auto mainThread = std::this_thread::get_id();
    // Captures by reference, so the flag and the thread id have to live as long as the capture can
    // still be called.
    store->setPreviewCapture([&]() -> std::optional<QImage> {
        ranOnWorker = std::this_thread::get_id() != mainThread;
        QImage red(64, 32, QImage::Format_RGB32);
        red.fill(Qt::red);
        return red;
    });
    store->saveSceneCapturingPreview("Captured", Theme::contour, samplePayload());
    // Waiting runs the event loop, which lets the result of the worker reach this thread; the list
    // is read only after that.
    ASSERT_TRUE(saved.wait(5000));
    EXPECT_EQ(failed.count(), 0);
    EXPECT_TRUE(ranOnWorker);
    const SceneRecord& record = store->scenes().back();
    EXPECT_EQ(saved.at(0).at(0).value<QUuid>(), record.id);
    QImage preview(QString::fromStdString(store->previewPath(record)->string()));
    ASSERT_FALSE(preview.isNull());
    // This point lies outside the captured 64 by 32 picture, so reading it also shows that the
    // stored preview was scaled up. The limits below are loose because JPEG does not keep colours
    // exactly.
    const QColor centre = preview.pixelColor(210, 118);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);

    // The capture still works and only the write fails, so the error has to arrive through the
    // failure signal, with its text as the first argument.
    blockLibraryFile(folder);
    store->saveSceneCapturingPreview("Fails", Theme::contour, samplePayload());
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_FALSE(failed.at(0).at(0).toString().isEmpty());
}

} // namespace
} // namespace halcyonite
