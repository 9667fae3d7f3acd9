// Export and import of .hyx scene files: round trips through our own files,
// files written by Python's plistlib, and the all-or-nothing rule.

#include "scenes/PreviewFileName.h"
#include "scenes/SceneLibraryStore.h"
#include "scenes/SceneRecordCoding.h"
#include "scenes/SceneTestFixtures.h"
#include "scenes/WholeFileReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>

namespace halcyonite {
namespace {

namespace fs = std::filesystem;
using test::LibraryFolder;
using test::readBytes;
using test::samplePayload;

// Drives SceneLibraryStore through export and import and checks the returned result, the records
// in memory and the files on disk. Each test opens a store in a temporary folder of its own, with
// a clock moved by hand. Two tests let a Python script write scene files and hold the store's
// answers against a table; the last has the script describe the store's files as JSON, which the
// helpers compare with the expected shape. Preview files are counted in their folder, because a
// leftover there would not show in the records.
std::size_t previewCount(const LibraryFolder& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder.previews()), fs::directory_iterator()));
}

// Follows one scene out to a file and back in twice. The file keeps the original's id and preview
// name, while the imported copies get new ones; name, creation time, payload and picture bytes
// carry over.
TEST(SceneExchange, ExportThenImportMakesASecondSceneWithItsOwnPreview)
{
    // Declared before the store, so the store is destroyed first and the temporary folder is
    // removed after it.
    LibraryFolder folder;
    auto store = folder.open();
    // No picture is passed, yet a preview file is expected further down. Leaving the argument out
    // is not the same as passing an empty QImage, which the last test uses to get a scene without
    // a preview.
    ASSERT_TRUE(store->saveScene("Harbour", Theme::tide, samplePayload("tide")));
    // A copy, not a reference: the imports below add to the list, and the original values are
    // still needed afterwards.
    const SceneRecord original = store->scenes().front();
    const fs::path file = folder.root() / "Harbour.hyx";
    ASSERT_TRUE(store->exportScene(original, file));
    EXPECT_EQ(store->sceneCount(), 1) << "export leaves the library alone";

    auto exported = decodeSceneExchangeFile(readBytes(file));
    ASSERT_TRUE(exported) << exported.error();
    EXPECT_EQ(exported->version, 1);
    EXPECT_EQ(exported->scene.id, original.id);
    EXPECT_EQ(exported->scene.previewFileName, original.previewFileName);
    // Asserted, because the next line dereferences it.
    ASSERT_TRUE(exported->previewJPEGData.has_value());
    EXPECT_EQ(*exported->previewJPEGData, readBytes(*store->previewPath(original)));

    // Moves the clock by an hour so that the time of import can be told from the time of creation:
    // 736257600 for the original, 736261200 for the update time of the copies.
    folder.clock.advance(3600);
    for (int round = 1; round <= 2; ++round) {
        auto result = store->importSceneFiles({file});
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.importedCount, 1);
    }
    ASSERT_EQ(store->sceneCount(), 3) << "importing the same file twice adds two scenes";
    // Imports are appended, so index 1 is the first copy and index 2 the second. The reference is
    // taken after the last import, when the list no longer changes.
    const SceneRecord& copy = store->scenes()[1];
    EXPECT_NE(copy.id, original.id);
    EXPECT_NE(store->scenes()[2].id, copy.id);
    EXPECT_EQ(copy.name, original.name);
    // The creation time has been through the file, hence the tolerance; the update time is the
    // clock's value at import and is compared exactly.
    EXPECT_NEAR(copy.createdAt.secondsSince2001, original.createdAt.secondsSince2001, 1e-6);
    EXPECT_EQ(copy.updatedAt, folder.clock.now());
    EXPECT_EQ(copy.payload.numbers, original.payload.numbers);
    EXPECT_EQ(copy.payload.strings, original.payload.strings);
    // The stored name follows from the new id, so two copies of one file do not share a preview.
    EXPECT_EQ(copy.previewFileName, previewFileNameForId(copy.id));
    EXPECT_EQ(readBytes(*store->previewPath(copy)), *exported->previewJPEGData);

    // Decodes the library file itself, to show that the imports reached the disk and not just the
    // list in memory.
    auto onDisk = decodeSceneRecords(readBytes(folder.libraryFile()));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->size(), 3u);
}

// A preview missing on disk does not stop an export: the file is written without picture data,
// though its record still carries the preview's name.
TEST(SceneExchange, ExportsWithoutPreviewWhenItsFileIsGone)
{
    LibraryFolder folder;
    auto store = folder.open();
    store->saveScene("Gone", Theme::glyphs, samplePayload("glyphs"));
    const SceneRecord record = store->scenes().front();
    fs::remove(*store->previewPath(record));
    const fs::path file = folder.root() / "gone.hyx";
    ASSERT_TRUE(store->exportScene(record, file));
    auto exported = decodeSceneExchangeFile(readBytes(file));
    ASSERT_TRUE(exported);
    EXPECT_FALSE(exported->previewJPEGData.has_value());
    EXPECT_EQ(exported->scene.previewFileName, record.previewFileName) << "the record goes out as the library holds it";

    // Export does not create missing folders; it reports failure.
    EXPECT_FALSE(store->exportScene(record, folder.root() / "no-such-folder" / "x.hyx"));
}

// An import of several files succeeds or fails as a whole. The comparison is made on the bytes of
// the library file and the number of previews, so a half-done import that was hidden from the list
// would still be caught.
TEST(SceneExchange, OneBadFileImportsNothingAndIsNamed)
{
    LibraryFolder folder;
    auto store = folder.open();
    store->saveScene("Good", Theme::neon, samplePayload("neon"));
    const fs::path good = folder.root() / "good.hyx";
    const fs::path bad = folder.root() / "Broken scene.hyx";
    ASSERT_TRUE(store->exportScene(store->scenes().front(), good));
    test::writeText(bad, "not a scene");
    // Taken after the export and just before the import, so that any difference later comes from
    // the import.
    const auto libraryBefore = readBytes(folder.libraryFile());
    const std::size_t previewsBefore = previewCount(folder);

    // A good file stands on either side of the bad one. The first would already be in the library
    // if files were stored as they are read; the last shows that the import does not go on past
    // the failure and keep what follows.
    auto result = store->importSceneFiles({good, bad, good});
    EXPECT_FALSE(result.ok());
    ASSERT_TRUE(result.importError.has_value());
    EXPECT_EQ(result.importError->kind, SceneLibraryImportError::Kind::invalidFileContent);
    // The message gives the file name without its folder, so a user who picked several files can
    // tell which one failed.
    EXPECT_EQ(result.error, "\"Broken scene.hyx\" is not a valid Halcyonite .hyx scene file: it is not a property list.");
    EXPECT_EQ(store->sceneCount(), 1);
    EXPECT_EQ(readBytes(folder.libraryFile()), libraryBefore);
    EXPECT_EQ(previewCount(folder), previewsBefore);

    // A file that cannot be read is reported with the system's reason, not
    // as a bad scene file.
    auto missing = store->importSceneFiles({good, folder.root() / "missing.hyx"});
    EXPECT_FALSE(missing.ok());
    // An empty importError next to a filled error text is how a read failure is told apart from
    // bad content, for which both are set.
    EXPECT_FALSE(missing.importError.has_value());
    EXPECT_NE(missing.error.find("missing.hyx"), std::string::npos) << missing.error;
    EXPECT_NE(missing.error.find("No such file"), std::string::npos) << missing.error;
    EXPECT_EQ(store->sceneCount(), 1);
}

TEST(SceneExchange, RefusesAFileTooLargeToBeAScene)
{
    LibraryFolder folder;
    auto store = folder.open();
    const fs::path huge = folder.root() / "huge.hyx";
    {
        // The inner scope closes the stream, so the byte is written out before the import looks at
        // the file.
        std::ofstream out(huge, std::ios::binary);
        // Seeking past the end and writing one byte sets the length without writing the rest: the
        // byte lands at offset limit + 1, so the file is limit + 2 bytes long.
        out.seekp(WholeFileReader::defaultLimit + 1);
        out.put('\0');
    }
    auto result = store->importSceneFiles({huge});
    ASSERT_TRUE(result.importError.has_value());
    EXPECT_EQ(result.error, "\"huge.hyx\" is not a valid Halcyonite .hyx scene file: it is larger than any scene file.");
}

// What is named but is no file is refused at once: a FIFO without a writer
// does not block the import, a device is not read for ever.
TEST(SceneExchange, RefusesWhatIsNoRegularFileWithoutWaiting)
{
    LibraryFolder folder;
    auto store = folder.open();
    const fs::path fifo = folder.root() / "fifo.hyx";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path directory = folder.root() / "folder.hyx";
    fs::create_directory(directory);
    const fs::path dangling = folder.root() / "dangling.hyx";
    fs::create_symlink(folder.root() / "nothing-here", dangling);
    // Four things that are no regular file: a pipe, a folder, a link whose target does not exist,
    // and a device that never reports an end. They are imported one at a time, so each has to be
    // refused on its own account.
    for (const fs::path& path : {fifo, directory, dangling, fs::path("/dev/zero")}) {
        SCOPED_TRACE(path.string());
        auto result = store->importSceneFiles({path});
        EXPECT_FALSE(result.ok());
        // Here the message carries the full path, unlike the refusals of bad content, which give
        // the bare file name.
        EXPECT_NE(result.error.find(path.string()), std::string::npos) << result.error;
        EXPECT_EQ(store->sceneCount(), 0);
    }
}

// ---- files written by Python's plistlib --------------------------------------

struct PeerFile {
    // Also the file's name in the folder the script writes to, and the label in failure output.
    const char* name;
    // Empty when the import succeeds.
    const char* error;
    // Set for the one file whose picture has to end up in the library; the default covers the
    // rest, among them the file with an empty preview.
    bool hasPreview = false;
};

// Runs one import per table row against a single store. Refused files must leave the count as it
// was, accepted ones add one, so the store ends with the five good scenes.
TEST(SceneExchange, ImportsOrRefusesFilesWrittenByPlistlib)
{
    LibraryFolder folder;
    auto written = test::runPlistPeer({QStringLiteral("write-hyx"), QString::fromStdString(folder.root().string())});
    // Stops here with the script's error output, as the rows below would otherwise all fail for
    // want of files.
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();

    // The reason names the field by its key, which the file chose: it is
    // cut where it would run on.
    const std::string longKey = "\"long-key-wrong-type.hyx\" is not a valid Halcyonite .hyx scene file: the field "
                                "\"scene.payload.bools."
        + std::string(200 - 31, 'k') + "\u2026.";
    // In longKey above, the reason is cut at 200 characters: 'the field "' takes 11 and
    // 'scene.payload.bools.' takes 20, which makes 31 and leaves 169 for the key. The ellipsis
    // replaces the rest, closing quote included. The table keeps a pointer into longKey, so that
    // string has to live as long as the table.
    const std::vector<PeerFile> files{
        {"with-preview.hyx", "", true},
        {"without-preview.hyx", ""},
        {"empty-preview.hyx", ""},
        {"extra-keys.hyx", ""},
        {"xml.hyx", ""},
        {"version-2.hyx", "\"version-2.hyx\" uses unsupported scene file version 2."},
        {"version-0.hyx", "\"version-0.hyx\" uses unsupported scene file version 0."},
        {"version-text.hyx",
         "\"version-text.hyx\" is not a valid Halcyonite .hyx scene file: the field \"version\" holds a string where an integer belongs."},
        {"no-version.hyx",
         "\"no-version.hyx\" is not a valid Halcyonite .hyx scene file: the field \"version\" is missing."},
        {"no-scene.hyx",
         "\"no-scene.hyx\" is not a valid Halcyonite .hyx scene file: the field \"scene\" is missing."},
        {"scene-list.hyx",
         "\"scene-list.hyx\" is not a valid Halcyonite .hyx scene file: the file holds an array where a dictionary belongs."},
        {"date-as-text.hyx",
         "\"date-as-text.hyx\" is not a valid Halcyonite .hyx scene file: the field \"scene.createdAt\" holds a string where a date belongs."},
        {"name-number.hyx",
         "\"name-number.hyx\" is not a valid Halcyonite .hyx scene file: the field \"scene.name\" holds an integer where a string belongs."},
        {"payload-without-colors.hyx",
         "\"payload-without-colors.hyx\" is not a valid Halcyonite .hyx scene file: the field \"scene.payload.colors\" is missing."},
        {"bool-as-integer.hyx",
         "\"bool-as-integer.hyx\" is not a valid Halcyonite .hyx scene file: the field \"scene.payload.bools.autoPilotEnabled\" holds an integer where a Boolean belongs."},
        {"preview-as-text.hyx",
         "\"preview-as-text.hyx\" is not a valid Halcyonite .hyx scene file: the field \"previewJPEGData\" holds a string where data belongs."},
        {"unknown-theme.hyx",
         "\"unknown-theme.hyx\" is a scene of the theme \"nosuchtheme\", which this version does not know."},
        {"long-theme.hyx", "\"long-theme.hyx\" is a scene of the theme \"tttttttttttttttttttttttttttttttttttttttt\u2026\", "
                           "which this version does not know."},
        {"truncated.hyx",
         "\"truncated.hyx\" is not a valid Halcyonite .hyx scene file: its binary property list is damaged (bad offset or reference size in the trailer)."},
        {"trailer-cut.hyx",
         "\"trailer-cut.hyx\" is not a valid Halcyonite .hyx scene file: its binary property list is damaged (bad offset or reference size in the trailer)."},
        {"not-a-plist.hyx",
         "\"not-a-plist.hyx\" is not a valid Halcyonite .hyx scene file: it is not a property list."},
        {"empty.hyx",
         "\"empty.hyx\" is not a valid Halcyonite .hyx scene file: the file is empty."},
        {"bad-id.hyx",
         "\"bad-id.hyx\" is not a valid Halcyonite .hyx scene file: the field \"scene.id\" is not a UUID."},
        {"long-key-wrong-type.hyx", longKey.c_str()},
        {"nul-in-name.hyx",
         "\"nul-in-name.hyx\" is not a valid Halcyonite .hyx scene file: a text in it holds a NUL character, which the library cannot keep."},
        {"deep.hyx",
         "\"deep.hyx\" is not a valid Halcyonite .hyx scene file: it is nested deeper than 128 levels."},
        {"entities.hyx",
         "\"entities.hyx\" is not a valid Halcyonite .hyx scene file: it declares entities of its own, which a scene file may not."},
        {"external-doctype.hyx",
         "\"external-doctype.hyx\" is not a valid Halcyonite .hyx scene file: its XML is malformed."},
    };
    // The script prints one line per file. Trimming drops the last line break, which would
    // otherwise count as one more entry. A file added to the script without a row here fails at
    // this point.
    ASSERT_EQ(written.out.trimmed().split('\n').size(), qsizetype(files.size()))
        << "every file the peer writes is checked";

    auto store = folder.open();
    // Moves the clock off its starting value, so the update time checked below must have been read
    // at import and not when the store was opened.
    folder.clock.advance(99);
    for (const auto& peer : files) {
        SCOPED_TRACE(peer.name);
        // Read anew for each row, because the accepted files add up in the same store.
        const int before = store->sceneCount();
        auto result = store->importSceneFiles({folder.root() / peer.name});
        if (std::string(peer.error).empty()) {
            ASSERT_TRUE(result.ok()) << result.error;
            // Asserted, since the last scene is this row's only if the import added it.
            ASSERT_EQ(store->sceneCount(), before + 1);
            const SceneRecord& record = store->scenes().back();
            EXPECT_EQ(record.payload.themeRawValue, "smoke");
            EXPECT_EQ(record.payload.numbers.at("smokeDensity"), 2.0f) << "an integer reads as a number";
            // Exact comparison works for these values: 0.75, 0.5, 0.25 and 2 are represented
            // exactly in a float.
            EXPECT_EQ(record.payload.numbers.at("masterIntensity"), 0.75f);
            EXPECT_EQ(record.payload.colors.at("tint"), (std::vector<float>{0.5f, 0.25f, 1.0f}));
            EXPECT_EQ(record.payload.strings.at("note"), "caf\xC3\xA9 \xE2\x9C\xA8");
            EXPECT_EQ(record.updatedAt, folder.clock.now());
            // 2023-03-14 15:09:26 UTC
            EXPECT_NEAR(record.createdAt.unixTime(), 1678806566.0, 1e-6);
            // Checked both ways: a file without usable picture data must not leave a preview name
            // in the record.
            EXPECT_EQ(record.previewFileName.has_value(), peer.hasPreview)
                << "the file's own preview name is never used";
            if (peer.hasPreview) {
                EXPECT_EQ(*record.previewFileName, previewFileNameForId(record.id));
                EXPECT_EQ(readBytes(*store->previewPath(record)).size(), 634u);
            }
        } else {
            // Compares the whole message, so a change of wording in the store has to be made in
            // this table too.
            EXPECT_EQ(result.error, peer.error);
            EXPECT_TRUE(result.importError.has_value());
            EXPECT_EQ(store->sceneCount(), before);
        }
    }
    // No import may leave a file of this name beside the library folder or directly in it.
    EXPECT_FALSE(fs::exists(folder.root() / "outside.jpg"));
    EXPECT_FALSE(fs::exists(folder.library() / "outside.jpg"));
}

// A file that decodes but carries what nothing can use imports with the rest
// of its scene; what was left out is said, file by file.
TEST(SceneExchange, ImportLeavesOutWhatNothingCanUseAndSaysSo)
{
    LibraryFolder folder;
    auto written =
        test::runPlistPeer({QStringLiteral("write-unusable-hyx"), QString::fromStdString(folder.root().string())});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();

    // Holds what differs from file to file; the defaults describe a scene named "From Python" that
    // has no preview and lost no checked number.
    struct Row {
        const char* name;
        // The import's word on the file; empty when nothing was left out.
        const char* leftOut;
        bool keepsPreview = false;
        // A key the stored scene no longer holds (empty: none).
        const char* droppedNumber = "";
        // The stored name's length in UTF-16 units ("From Python" when 11).
        qsizetype nameLength = 11;
    };
    // The rows at a limit pair with rows beyond it: 32767 units of name pass untouched, a longer
    // name is cut to that. The pair row ends at 32766, one short, because a character made of two
    // UTF-16 units is dropped whole and not split. In many-keys, 1024 kept and 48981 left out make
    // 50005 settings in the file. Two kinds of loss in one file share a line, joined by a
    // semicolon.
    const std::vector<Row> rows{
        {"nan.hyx", "\"nan.hyx\": 1 setting that is not a finite number was left out.", false, "smokeSpeed"},
        {"inf.hyx", "\"inf.hyx\": 1 setting that is not a finite number was left out.", false, "smokeSpeed"},
        {"minus-inf.hyx", "\"minus-inf.hyx\": 1 setting that is not a finite number was left out.", false,
         "smokeSpeed"},
        {"nan-colour.hyx", "\"nan-colour.hyx\": 1 setting that is not a finite number was left out."},
        {"huge-key.hyx", "\"huge-key.hyx\": 2 settings whose names are too long were left out."},
        {"unknown-key.hyx", ""},
        {"long-name.hyx", "\"long-name.hyx\": its name was cut to 32767 characters.", false, "", 32767},
        {"name-at-limit.hyx", "", false, "", 32767},
        {"long-name-pair.hyx", "\"long-name-pair.hyx\": its name was cut to 32767 characters.", false, "", 32766},
        {"long-text.hyx", "\"long-text.hyx\": 1 setting whose text is too long was left out."},
        {"text-at-limit.hyx", ""},
        {"many-keys.hyx", "\"many-keys.hyx\": 48981 settings beyond the 1024 a scene may hold were left out."},
        {"cut-and-left-out.hyx",
         "\"cut-and-left-out.hyx\": its name was cut to 32767 characters; 1 setting that is not a finite number was "
         "left out.",
         false, "smokeSpeed", 32767},
        {"random-preview.hyx", "\"random-preview.hyx\": its preview (not a JPEG picture) was left out."},
        {"jpeg-head-preview.hyx", "\"jpeg-head-preview.hyx\": its preview (not a JPEG picture) was left out."},
        {"oversized-preview.hyx", "\"oversized-preview.hyx\": its preview (larger than 4 MB) was left out."},
        {"good.hyx", "", true},
    };
    ASSERT_EQ(written.out.trimmed().split('\n').size(), qsizetype(rows.size()))
        << "every file the peer writes is checked";

    auto store = folder.open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto result = store->importSceneFiles({folder.root() / row.name});
        // Leaving something out is not an error: the result is ok and the loss is told in leftOut
        // alone.
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.importedCount, 1) << "the scene is kept";
        // At most one line per file; a file that lost nothing adds no line, rather than a blank
        // one.
        EXPECT_EQ(result.leftOut,
                  std::string(row.leftOut).empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{row.leftOut});
        const SceneRecord& record = store->scenes().back();
        // Has to survive the cut to 1024 settings too, so the limit may not drop these keys in
        // favour of the many others.
        EXPECT_EQ(record.payload.numbers.at("masterIntensity"), 0.75f) << "the rest of the scene stays";
        EXPECT_EQ(record.payload.colors.at("tint"), (std::vector<float>{0.5f, 0.25f, 1.0f}));
        // These limits are checked for all rows, not just for the file that breaks them. Key and
        // text lengths count bytes here, since they are sizes of a std::string; the text limit is
        // 256 * 1024 = 262144.
        for (const auto& [key, value] : record.payload.numbers) {
            EXPECT_TRUE(std::isfinite(value)) << key;
            EXPECT_LE(key.size(), 256u);
        }
        for (const auto& [key, components] : record.payload.colors)
            for (float component : components)
                EXPECT_TRUE(std::isfinite(component)) << key;
        for (const auto& [key, value] : record.payload.strings) {
            EXPECT_LE(key.size(), 256u);
            EXPECT_LE(value.size(), 256u * 1024) << key;
        }
        // The limit of 1024 holds for the four maps together, not for each of them.
        EXPECT_LE(record.payload.numbers.size() + record.payload.bools.size() + record.payload.strings.size()
                      + record.payload.colors.size(),
                  1024u);
        // Converted to QString first, because its size counts UTF-16 units, the measure of the
        // name limit; the std::string would give UTF-8 bytes.
        EXPECT_EQ(QString::fromStdString(record.name).size(), row.nameLength);
        // Looks for the key itself: the value has to be gone, not replaced by some finite number.
        if (*row.droppedNumber)
            EXPECT_FALSE(record.payload.numbers.contains(row.droppedNumber));
        if (std::string(row.name) == "unknown-key.hyx")
            EXPECT_EQ(record.payload.numbers.at("settingOfALaterVersion"), 0.5f) << "a name of a later version stays";
        // A refused picture leaves no name in the record, so the scene does not point to a file
        // that was never stored.
        EXPECT_EQ(record.previewFileName.has_value(), row.keepsPreview);
        if (row.keepsPreview)
            EXPECT_EQ(readBytes(*store->previewPath(record)).size(), 634u);
    }
    // Counts files, which would also show a rejected picture that was written and then left
    // behind.
    EXPECT_EQ(previewCount(folder), 1u) << "only the good file's preview is stored";

    // The library file holds what was kept and reads back the same; what
    // was left out no longer weighs on it.
    auto onDisk = decodeSceneRecords(readBytes(folder.libraryFile()));
    ASSERT_TRUE(onDisk) << onDisk.error();
    // All 17 rows add a scene, whatever they lost.
    EXPECT_EQ(onDisk->size(), rows.size());
    // Less than 1 MiB for the 17 scenes together, long names and the text at its limit included.
    EXPECT_LT(fs::file_size(folder.libraryFile()), 1024u * 1024);
}

// ---- our files read by Python's plistlib ------------------------------------

QJsonObject describe(const fs::path& file)
{
    auto result = test::runPlistPeer({QStringLiteral("describe"), QString::fromStdString(file.string())});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return QJsonDocument::fromJson(result.out).object();
}

// Turns a JSON array into a list that compares in one step. A value that is no array gives an
// empty list, so a missing entry fails the comparison instead of crashing.
QStringList strings(const QJsonValue& array)
{
    QStringList list;
    for (const auto& v : array.toArray())
        list << v.toString();
    return list;
}

// Checks one record as the script saw it, whether it comes from the library file or from an
// exchange file.
void expectRecordShape(const QJsonObject& record, bool withPreview)
{
    QStringList keys{"id", "name", "createdAt", "updatedAt", "payload"};
    if (withPreview)
        keys << "previewFileName";
    // Compares names and order in one go. Without a preview the key has to be absent altogether,
    // not present with an empty value.
    EXPECT_EQ(strings(record["keys"]), keys);
    const QJsonObject types = record["types"].toObject();
    EXPECT_EQ(types["id"].toString(), "str");
    EXPECT_EQ(types["name"].toString(), "str");
    EXPECT_EQ(types["createdAt"].toString(), "date");
    EXPECT_EQ(types["updatedAt"].toString(), "date");
    EXPECT_EQ(types["payload"].toString(), "dict");
    if (withPreview) {
        EXPECT_EQ(types["previewFileName"].toString(), "str");
    }
    // Ids are written with capital hex digits in groups of 8, 4, 4, 4 and 12; lower case would
    // fail here.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(record["id"].toString())
                    .hasMatch())
        << record["id"].toString().toStdString();

    const QJsonObject payload = record["payload"].toObject();
    EXPECT_EQ(strings(payload["keys"]), (QStringList{"themeRawValue", "numbers", "bools", "strings", "colors"}));
    for (const char* map : {"numbers", "bools", "strings", "colors"})
        EXPECT_EQ(payload["types"].toObject()[map].toString(), "dict") << map;
    // The script reports a type once per map: three numbers are saved, yet a single "float" is
    // expected. One value stored with another type would add an entry and fail the comparison.
    const QJsonObject valueTypes = payload["valueTypes"].toObject();
    EXPECT_EQ(strings(valueTypes["numbers"]), QStringList{"float"}) << "numbers are reals, never integers";
    EXPECT_EQ(strings(valueTypes["bools"]), QStringList{"bool"});
    EXPECT_EQ(strings(valueTypes["strings"]), QStringList{"str"});
    EXPECT_EQ(strings(valueTypes["colors"]), QStringList{"list of float"});
}

// Saves one scene with a preview and one without, then reads the library and both exports with an
// independent parser, so an error shared by the store's own writer and reader would not go
// unnoticed.
TEST(SceneExchange, PlistlibReadsOurLibraryAndExchangeFiles)
{
    LibraryFolder folder;
    auto store = folder.open();
    ScenePayload payload = samplePayload("tide");
    // A whole number is the case where a writer might choose an integer; expectRecordShape demands
    // a real for it as well.
    payload.numbers["wholeValue"] = 2.0f;
    // Four components next to the three of "tint", so lists of both lengths are written.
    payload.colors["white"] = {1.0f, 1.0f, 1.0f, 1.0f};
    ASSERT_TRUE(store->saveScene("With picture", Theme::tide, payload));
    // The empty picture is what makes this scene go without a preview, as the second record's
    // shape confirms.
    ASSERT_TRUE(store->saveScene("Without picture", Theme::tide, payload, QImage()));

    const QJsonObject library = describe(folder.libraryFile());
    EXPECT_EQ(library["format"].toString(), "binary");
    EXPECT_EQ(library["root"].toString(), "list");
    const QJsonArray records = library["records"].toArray();
    ASSERT_EQ(records.size(), 2);
    expectRecordShape(records[0].toObject(), true);
    expectRecordShape(records[1].toObject(), false);
    EXPECT_EQ(records[0].toObject()["name"].toString(), "With picture");
    // The library counts seconds from 2001 and the script reports Unix time, so the clock's
    // 736257600 has to come back as 1714564800.
    EXPECT_NEAR(records[0].toObject()["createdAt"].toDouble(), folder.clock.now().unixTime(), 1e-3);

    const fs::path hyx = folder.root() / "with.hyx";
    ASSERT_TRUE(store->exportScene(store->scenes()[0], hyx));
    const QJsonObject exchange = describe(hyx);
    EXPECT_EQ(exchange["format"].toString(), "binary");
    EXPECT_EQ(strings(exchange["keys"]), (QStringList{"version", "scene", "previewJPEGData"}));
    EXPECT_EQ(exchange["types"].toObject()["version"].toString(), "int");
    EXPECT_EQ(exchange["types"].toObject()["previewJPEGData"].toString(), "bytes");
    // Compares the length of the embedded picture with the preview file in the library; the first
    // test has already compared such bytes one by one.
    EXPECT_EQ(exchange["previewLength"].toInt(), int(readBytes(*store->previewPath(store->scenes()[0])).size()));
    expectRecordShape(exchange["scene"].toObject(), true);

    const fs::path bare = folder.root() / "without.hyx";
    ASSERT_TRUE(store->exportScene(store->scenes()[1], bare));
    // A scene without a preview exports without the key for it, so a reader can go by the key's
    // presence.
    EXPECT_EQ(strings(describe(bare)["keys"]), (QStringList{"version", "scene"}));
}

} // namespace
} // namespace halcyonite
