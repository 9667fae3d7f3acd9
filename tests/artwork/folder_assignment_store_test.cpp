// The folder assignments, their file as Python's plistlib reads and writes
// it, unreadable files set aside, bookmarks after a rename, and the icon
// operations on a machine without GVfs (the .directory file alone).

#include "ArtworkTestSupport.h"
#include "LocalFolderMetadata.h"
#include "artwork/FolderAssignmentStore.h"
#include "artwork/FolderIconComposer.h"
#include "platform/DirectoryFileIcon.h"
#include "platform/PythonPeer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <fstream>
#include <sstream>

namespace halcyonite {
namespace {

namespace fs = std::filesystem;

using test::readText;

void writeText(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

class FolderAssignmentStoreTest : public testing::Test {
protected:
    fs::path root() const { return dir.path().toStdString(); }
    fs::path data() const { return root() / "data"; }
    fs::path folder(const char* name) const
    {
        fs::create_directories(root() / "home" / name);
        return root() / "home" / name;
    }
    // Writes the plist that the Python expression `records` builds.
    void writeWithPlistlib(const QString& records)
    {
        fs::create_directories(data());
        auto run = test::runPython("import plistlib,sys\nopen(sys.argv[1],'wb').write(plistlib.dumps(" + records
                                       + ", fmt=plistlib.FMT_BINARY))",
                                   {QString::fromStdString((data() / FolderAssignmentStore::fileName).string())});
        ASSERT_TRUE(run.ok()) << run.errors.toStdString();
    }
    std::vector<fs::path> setAside() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(data()))
            if (entry.path().filename().string().starts_with("FolderAssignments.plist.unreadable-"))
                found.push_back(entry.path());
        return found;
    }

    QTemporaryDir dir;
    QImage picture = QImage::fromData(test::pngBytes(300, 200, Qt::darkCyan));
};

TEST_F(FolderAssignmentStoreTest, PlistlibReadsOurFileWithItsKeysInOrder)
{
    {
        FolderAssignmentStore store(data());
        FolderAssignment plain{"/home/u/Plain", "Plain", std::nullopt, 1.0, std::nullopt};
        FolderAssignment full{"/home/u/Full", "Full", "batik", 0.75, std::vector<std::uint8_t>{1, 2, 3}};
        store.addAssignment(plain);
        store.addAssignment(full);
        store.addAssignment(plain); // a path already recorded adds nothing
        EXPECT_EQ(store.assignments().size(), 2u);
    }
    auto run = test::runPython(R"(
import plistlib,sys
records = plistlib.load(open(sys.argv[1],'rb'))
for r in records:
    print(','.join('%s:%s' % (k, type(v).__name__) for k, v in r.items()))
print(records[1]['iconScale'], list(records[1]['bookmarkData']))
)",
                               {QString::fromStdString((data() / FolderAssignmentStore::fileName).string())});
    ASSERT_TRUE(run.ok()) << run.errors.toStdString();
    EXPECT_EQ(run.output.toStdString(),
              "folderPath:str,folderName:str,iconScale:float\n"
              "folderPath:str,folderName:str,iconID:str,iconScale:float,bookmarkData:bytes\n"
              "0.75 [1, 2, 3]\n");

    FolderAssignmentStore again(data());
    ASSERT_EQ(again.assignments().size(), 2u);
    EXPECT_EQ(again.assignments()[1].iconID, "batik");
    EXPECT_EQ(again.assignments()[1].iconScale, 0.75);
    EXPECT_TRUE(again.statusText().isEmpty());
}

TEST_F(FolderAssignmentStoreTest, MissingOptionalKeysReadAsNone)
{
    writeWithPlistlib("[{'folderPath': '/a', 'folderName': 'a', 'iconScale': 1.0}]");
    FolderAssignmentStore store(data());
    ASSERT_EQ(store.assignments().size(), 1u);
    EXPECT_FALSE(store.assignments()[0].iconID);
    EXPECT_FALSE(store.assignments()[0].bookmarkData);
}

TEST_F(FolderAssignmentStoreTest, AnUnreadableFileIsSetAsideWithItsBytesAndNamed)
{
    const QString cases[] = {
        "[{'folderPath': '/a', 'folderName': 'a'}]",                     // no iconScale
        "{'folderPath': '/a', 'folderName': 'a', 'iconScale': 1.0}",     // root is not an array
        "[{'folderPath': '/a', 'folderName': 'a', 'iconScale': 'big'}]", // wrong type
    };
    for (const auto& records : cases) {
        fs::remove_all(data());
        writeWithPlistlib(records);
        const std::string bytes = readText(data() / FolderAssignmentStore::fileName);
        FolderAssignmentStore store(data());
        EXPECT_TRUE(store.assignments().empty());
        auto aside = setAside();
        ASSERT_EQ(aside.size(), 1u) << records.toStdString();
        EXPECT_EQ(readText(aside[0]), bytes);
        EXPECT_TRUE(store.statusText().contains(QString::fromStdString(aside[0].filename().string())))
            << store.statusText().toStdString();

        store.addAssignment(FolderAssignmentStore::makeFolderAssignment(folder("New")));
        EXPECT_TRUE(fs::exists(data() / FolderAssignmentStore::fileName)) << "the next save goes beside it";
        EXPECT_EQ(readText(aside[0]), bytes);
    }

    fs::remove_all(data());
    writeWithPlistlib("[{'folderPath': '/a', 'folderName': 'a', 'iconScale': 1.0}]");
    const std::string whole = readText(data() / FolderAssignmentStore::fileName);
    writeText(data() / FolderAssignmentStore::fileName, whole.substr(0, whole.size() - 9));
    FolderAssignmentStore truncated(data());
    EXPECT_TRUE(truncated.assignments().empty());
    EXPECT_EQ(setAside().size(), 1u);
}

// A NUL character in a record's text loads but could never be written back:
// the record is left out (the file as it was set aside first) and the next
// apply is stored, as Python's plistlib reads it.
TEST_F(FolderAssignmentStoreTest, ARecordHoldingANulIsLeftOutAndTheNextApplyIsStored)
{
    const fs::path kept = folder("Kept");
    const QString cases[] = {"'folderName': 'Bad\\x00Name'", "'iconID': 'bat\\x00ik'",
                             "'folderPath': '/home/u/Bad\\x00Path'"};
    for (const QString& bad : cases) {
        SCOPED_TRACE(bad.toStdString());
        fs::remove_all(data());
        writeWithPlistlib("[{'folderPath': '/home/u/Other', 'folderName': 'Other', 'iconScale': 1.0, " + bad
                          + "}, {'folderPath': '" + QString::fromStdString(kept.string())
                          + "', 'folderName': 'Kept', 'iconScale': 1.0}]");
        const std::string bytes = readText(data() / FolderAssignmentStore::fileName);

        FolderAssignmentStore store(data());
        ASSERT_EQ(store.assignments().size(), 1u);
        EXPECT_EQ(store.assignments()[0].folderName, "Kept");
        auto aside = setAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readText(aside[0]), bytes) << "the file as it was, byte for byte";
        EXPECT_TRUE(store.statusText().contains(QString::fromStdString(aside[0].filename().string())))
            << store.statusText().toStdString();

        store.assignIcon("batik", {kept.string()}, picture, 1.0);
        ASSERT_EQ(store.assignments()[0].iconID, "batik");
        auto run = test::runPython("import plistlib,sys\nfor r in plistlib.load(open(sys.argv[1],'rb')):\n"
                                   "    print(r['folderName'], r.get('iconID'))",
                                   {QString::fromStdString((data() / FolderAssignmentStore::fileName).string())});
        ASSERT_TRUE(run.ok()) << run.errors.toStdString();
        EXPECT_EQ(run.output.toStdString(), "Kept batik\n");
        EXPECT_TRUE(platform::DirectoryFileIcon::icon(readText(kept / ".directory")));
    }
}

// A save that fails is never shown as done: the records stay as the file
// has them, the folder is put back and the status says why.
TEST_F(FolderAssignmentStoreTest, AChangeThatCannotBeSavedIsUndoneAndSaid)
{
    const fs::path a = folder("A");
    FolderAssignmentStore store(data());
    store.addAssignment(FolderAssignmentStore::makeFolderAssignment(a));
    store.assignIcon("batik", {a.string()}, picture, 1.0);
    const std::string applied = readText(a / ".directory");
    ASSERT_TRUE(platform::DirectoryFileIcon::icon(applied));

    fs::remove(store.persistenceFile());
    fs::create_directories(store.persistenceFile() / "blocked");
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"resize", [&] { store.updateAssignmentScale(a.string(), picture, 0.6); }},
        {"apply another icon", [&] { store.assignIcon("terrazzo", {a.string()}, picture, 1.0); }},
        {"reset", [&] { store.resetAssignment(a.string()); }},
        {"clear all", [&] { store.clearAllAssignments(); }},
        {"reset sizes",
         [&] {
             store.resetAllSizes({{"batik", picture}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        EXPECT_EQ(store.assignments()[0].iconID, "batik");
        EXPECT_EQ(store.assignments()[0].iconScale, 1.0);
        EXPECT_EQ(readText(a / ".directory"), applied) << "the folder shows what the record says";
        auto icon = platform::DirectoryFileIcon::icon(applied);
        EXPECT_TRUE(fs::exists(*icon));
        EXPECT_TRUE(store.statusText().contains("could not be saved")) << store.statusText().toStdString();
        std::size_t pictures = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(store.appliedIconsFolder()))
            ++pictures;
        EXPECT_EQ(pictures, 1u) << "no new picture is left behind";
    }
}

TEST_F(FolderAssignmentStoreTest, AFolderRenamedInPlaceIsFoundAndItsBookmarkRefreshed)
{
    FolderAssignmentStore store(data());
    const fs::path music = folder("Music");
    store.addAssignment(FolderAssignmentStore::makeFolderAssignment(music));
    const auto before = store.assignments()[0].bookmarkData;
    ASSERT_TRUE(before);

    fs::rename(music, root() / "home" / "Songs");
    auto resolved = store.resolveAssignmentBookmark({music.string()});
    EXPECT_EQ(resolved.at(music.string()), root() / "home" / "Songs");
    EXPECT_NE(store.assignments()[0].bookmarkData, before) << "the stale bookmark is replaced";
    EXPECT_EQ(store.assignments()[0].folderPath, music.string()) << "the record keeps the path it was made with";

    // Another folder made at the old path is not the one chosen.
    fs::remove(root() / "home" / "Songs");
    folder("Music");
    resolved = store.resolveAssignmentBookmark({music.string(), "/nowhere"});
    EXPECT_EQ(resolved.at(music.string()), music) << "unresolved: the plain path";
    EXPECT_EQ(resolved.at("/nowhere"), fs::path("/nowhere"));
}

TEST_F(FolderAssignmentStoreTest, WithoutGvfsTheDirectoryFileCarriesTheIcon)
{
    FolderAssignmentStore store(data());
    const fs::path a = folder("A");
    const fs::path gone = folder("Gone");
    store.addAssignment(FolderAssignmentStore::makeFolderAssignment(a));
    store.addAssignment(FolderAssignmentStore::makeFolderAssignment(gone));
    fs::remove(gone);

    store.assignIcon("batik", {a.string(), gone.string(), "/not/recorded"}, picture, 2.0);
    const auto& records = store.assignments();
    EXPECT_EQ(records[0].iconID, "batik");
    EXPECT_EQ(records[0].iconScale, 1.2) << "the scale drawn is the scale stored";
    EXPECT_FALSE(records[1].iconID) << "a folder that could not be changed keeps its record as it was";
    EXPECT_TRUE(store.statusText().contains("Gone")) << store.statusText().toStdString();

    auto icon = platform::DirectoryFileIcon::icon(readText(a / ".directory"));
    ASSERT_TRUE(icon);
    EXPECT_TRUE(fs::path(*icon).parent_path() == store.appliedIconsFolder());
    EXPECT_EQ(QImage(QString::fromStdString(*icon)).size(), QSize(512, 512));

    // A new size is a new file; the old one goes once the new one is set.
    store.updateAssignmentScale(a.string(), picture, 0.3);
    EXPECT_EQ(store.assignments()[0].iconScale, 0.5);
    auto resized = platform::DirectoryFileIcon::icon(readText(a / ".directory"));
    ASSERT_TRUE(resized);
    EXPECT_NE(*resized, *icon);
    EXPECT_FALSE(fs::exists(*icon));
    EXPECT_TRUE(fs::exists(*resized));

    store.updateAssignmentScale(a.string(), picture, std::nan(""));
    EXPECT_EQ(store.assignments()[0].iconScale, 0.5) << "a scale that is not a number is refused";
    EXPECT_FALSE(store.statusText().isEmpty());
}

TEST_F(FolderAssignmentStoreTest, ADolphinDirectoryFileComesBackByteForByte)
{
    const fs::path pictures = folder("Pictures");
    const std::string dolphin = "# settings of the view\n[Desktop Entry]\nName[de]=Bilder\nName=Pictures\n\n"
                                "[Dolphin]\nTimestamp=2024,5,1,10,0,0.000\nVersion=4\nViewMode=1\n";
    writeText(pictures / ".directory", dolphin);
    FolderAssignmentStore store(data());
    store.addAssignment(FolderAssignmentStore::makeFolderAssignment(pictures));
    store.assignIcon("terrazzo", {pictures.string()}, picture, 1.0);
    EXPECT_NE(readText(pictures / ".directory"), dolphin);
    store.resetAssignment(pictures.string());
    EXPECT_EQ(readText(pictures / ".directory"), dolphin);
    EXPECT_FALSE(store.assignments()[0].iconID);
    EXPECT_EQ(store.assignments()[0].iconScale, 1.0);
}

TEST_F(FolderAssignmentStoreTest, ClearAllLeavesIconsSetElsewhere)
{
    const fs::path mine = folder("Mine");
    const fs::path theirs = folder("Theirs");
    FolderAssignmentStore store(data());
    store.addAssignment(FolderAssignmentStore::makeFolderAssignment(mine));
    store.addAssignment(FolderAssignmentStore::makeFolderAssignment(theirs));
    store.assignIcon("batik", {mine.string()}, picture, 1.0);
    const std::string users = "[Desktop Entry]\nIcon=folder-music\n";
    writeText(theirs / ".directory", users);

    store.clearAllAssignments();
    EXPECT_FALSE(fs::exists(mine / ".directory")) << "nothing but our group was in it";
    EXPECT_EQ(readText(theirs / ".directory"), users);
    for (const auto& record : store.assignments()) {
        EXPECT_FALSE(record.iconID);
        EXPECT_EQ(record.iconScale, 1.0);
    }
    EXPECT_TRUE(fs::is_empty(store.appliedIconsFolder())) << "our pictures went with the icons";
}

TEST_F(FolderAssignmentStoreTest, ResetSizesRedrawsOnlyFoldersWhosePictureIsThere)
{
    const fs::path a = folder("A");
    const fs::path b = folder("B");
    FolderAssignmentStore store(data());
    store.addAssignment(FolderAssignmentStore::makeFolderAssignment(a));
    store.addAssignment(FolderAssignmentStore::makeFolderAssignment(b));
    store.assignIcon("batik", {a.string()}, picture, 0.6);
    store.assignIcon("terrazzo", {b.string()}, picture, 0.7);
    store.resetAllSizes({{"batik", picture}});
    EXPECT_EQ(store.assignments()[0].iconScale, 1.0);
    EXPECT_EQ(store.assignments()[1].iconScale, 0.7);
}

} // namespace
} // namespace halcyonite
