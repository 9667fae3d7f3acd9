// The starter scenes: the set shipped in the resources, and their merge into
// the user's library at every start.

#include "scenes/PreviewFileName.h"
#include "scenes/SceneOrdering.h"
#include "scenes/ScenePreviewImages.h"
#include "scenes/SceneRecordCoding.h"
#include "scenes/SceneTestFixtures.h"
#include "scenes/StarterScenes.h"
#include "settings/PayloadKeyTable.h"

#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>
#include <sys/stat.h>

namespace halcyonite {
namespace {

namespace fs = std::filesystem;
using test::LibraryFolder;
using test::readBytes;

// Both timestamps are fixed at 1000, so a test can tell the time the merge stamps from the one the
// starter carried. The theme is passed on as plain text and never parsed here, which lets tests
// use names outside the Theme enumeration, such as "aurora".
SceneRecord starter(std::string name, std::string theme, std::optional<std::string> preview = std::nullopt)
{
    SceneRecord r;
    r.id = QUuid::createUuid();
    r.name = std::move(name);
    r.createdAt = r.updatedAt = {1000};
    r.payload = test::samplePayload(std::move(theme));
    r.previewFileName = std::move(preview);
    return r;
}

// Writes a starter file (and a preview for each record that names one) under
// <root>/StarterScenes, or at the root itself.
void shipStarters(const LibraryFolder& folder, const std::vector<SceneRecord>& records, bool atRoot = false)
{
    const fs::path root = folder.starterRoot().toStdString();
    const fs::path dir = atRoot ? root : root / "StarterScenes";
    // Creating Previews also creates its missing parents, so the folder for scenes.binplist exists
    // before the next line writes it.
    fs::create_directories(dir / "Previews");
    test::writeBytes(dir / "scenes.binplist", *encodeSceneRecords(records));
    // A name that is not plain, such as "../../outside.jpg", stays in the record but gets no file,
    // so the fixture itself never writes outside the starter folder. The file's text contains the
    // scene's name, which makes previews of differently named scenes differ byte for byte. With
    // atRoot the file goes beside scenes.binplist instead of into Previews.
    for (const auto& r : records)
        if (r.previewFileName && isPlainFileName(*r.previewFileName))
            test::writeText((atRoot ? root : dir / "Previews") / *r.previewFileName, "jpeg of " + r.name);
}

std::vector<std::string> namesOf(const std::vector<SceneRecord>& records)
{
    std::vector<std::string> names;
    for (const auto& r : records)
        names.push_back(r.name);
    return names;
}

// The inode number belongs to the file itself and not to its path, so comparing it before and
// after a start shows whether another file was put in its place.
ino_t inodeOf(const fs::path& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

// Uses a default-constructed StarterScenes, which reads from the application's resources, where
// the merge tests below use a temporary folder. The ASSERT checks guard the dereferences that
// follow them; the EXPECT checks let the loop go on, so one run can report faults in several
// scenes.
TEST(ShippedStarterScenes, AreValidScenesWithPreviews)
{
    StarterScenes shipped;
    ASSERT_EQ(shipped.starterFilePath(), QStringLiteral(":/scenes/StarterScenes/scenes.binplist"));
    auto records = shipped.readStarterFile();
    ASSERT_TRUE(records.has_value());
    ASSERT_GE(records->size(), 8u);

    std::set<std::string> keys;
    std::set<Theme> themes;
    for (const auto& record : *records) {
        SCOPED_TRACE(record.name);
        auto theme = parseEnum<Theme>(record.payload.themeRawValue);
        ASSERT_TRUE(theme.has_value());
        // The merge leaves out starters of the video theme, so one shipped here would never reach
        // a library.
        EXPECT_NE(*theme, Theme::video);
        themes.insert(*theme);
        // The second member of insert's result is false when the key is already in the set, which
        // is how a clash with an earlier record shows.
        EXPECT_TRUE(keys.insert(sceneNameKey(record)).second) << "two starter scenes share a name";
        EXPECT_EQ(record.name, trimmedSceneName(record.name));

        // Every entry is one the settings model knows, filed in its own map.
        const auto& p = record.payload;
        for (const auto& [key, value] : p.numbers)
            EXPECT_NE(findPayloadKey(key), nullptr) << key;
        for (const auto& [key, value] : p.bools)
            EXPECT_NE(findPayloadKey(key), nullptr) << key;
        for (const auto& [key, value] : p.strings)
            EXPECT_NE(findPayloadKey(key), nullptr) << key;
        for (const auto& [key, value] : p.colors)
            EXPECT_NE(findPayloadKey(key), nullptr) << key;
        EXPECT_TRUE(p.colors.count("tint"));

        ASSERT_TRUE(record.previewFileName.has_value());
        auto preview = shipped.previewPath(*record.previewFileName);
        ASSERT_TRUE(preview.has_value());
        // The reader determines format and size from the image data itself, so a file of another
        // type renamed to .jpg would fail here.
        QImageReader reader(*preview);
        EXPECT_EQ(reader.format(), "jpeg");
        EXPECT_EQ(reader.size(), QSize(420, 236));
    }
    EXPECT_GE(themes.size(), 6u) << "the starters show several themes";
}

// How far two pictures differ in what they show, whatever their colours:
// each is taken as grey, brought to mean 0 and spread 1, then compared pixel
// by pixel (the mean absolute difference; 0 for the same drawing in another
// tint, about 1.1 for two unrelated pictures).
double shapeDifference(const QImage& a, const QImage& b)
{
    // Subtracting the mean removes overall brightness and dividing by the standard deviation
    // removes contrast. Grey values 10 and 30 have mean 20 and spread 10 and become -1 and 1; 110
    // and 130 become the same pair, so the two pictures differ by 0.
    const auto normalised = [](const QImage& image) {
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        std::vector<double> values;
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x)
                values.push_back(qGray(grey.pixel(x, y)));
        double mean = 0;
        for (double v : values)
            mean += v;
        mean /= double(values.size());
        double spread = 0;
        for (double v : values)
            spread += (v - mean) * (v - mean);
        spread = std::sqrt(spread / double(values.size()));
        // A picture of one flat grey has spread 0; it becomes all zeros instead of dividing by
        // zero.
        for (double& v : values)
            v = spread > 0 ? (v - mean) / spread : 0;
        return values;
    };
    const auto x = normalised(a);
    const auto y = normalised(b);
    // Pictures with different pixel counts cannot be paired up, so they get a fixed 2. That is
    // above the 0.4 the tests ask for, so they count as different.
    if (x.size() != y.size())
        return 2;
    double sum = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        sum += std::abs(x[i] - y[i]);
    // Dividing by the pixel count keeps the result independent of picture size. For example, -1, 1
    // against 1, -1 gives (2 + 2) / 2 = 2.
    return sum / double(x.size());
}

// Each starter scene's card shows that scene as the wallpaper draws it, not
// the placeholder a scene without a picture gets (the theme's name over a
// generic curve in the scene's tint): the previews differ in what they
// show from their placeholders and from one another.
TEST(ShippedStarterScenes, PreviewsArePicturesOfTheirScenes)
{
    StarterScenes shipped;
    auto records = shipped.readStarterFile();
    ASSERT_TRUE(records.has_value());
    std::vector<std::pair<std::string, QImage>> previews;
    for (const auto& record : *records) {
        SCOPED_TRACE(record.name);
        ASSERT_TRUE(record.previewFileName.has_value());
        const QImage preview(*shipped.previewPath(*record.previewFileName));
        ASSERT_FALSE(preview.isNull());
        // The placeholder as the library would have stored it.
        const auto placeholderJpeg =
            ScenePreviewImages::makePreviewJPEGData(ScenePreviewImages::drawPlaceholderPreview(record.payload));
        ASSERT_TRUE(placeholderJpeg.has_value());
        const QImage placeholder = QImage::fromData(placeholderJpeg->data(), int(placeholderJpeg->size()));
        // The limit lies between 0, the result for the same drawing in another tint, and roughly
        // 1.1 for unrelated pictures, so a recoloured placeholder fails.
        EXPECT_GT(shapeDifference(preview, placeholder), 0.4) << "the generic drawing";
        previews.emplace_back(record.name, preview);
    }
    // Starting j at i + 1 compares each pair once and no picture with itself; eight scenes make 28
    // comparisons.
    for (std::size_t i = 0; i < previews.size(); ++i)
        for (std::size_t j = i + 1; j < previews.size(); ++j)
            EXPECT_GT(shapeDifference(previews[i].second, previews[j].second), 0.4)
                << previews[i].first << " and " << previews[j].first << " show the same";
}

// The first store saves a user scene before any starters exist, and the second open performs the
// merge. The expected list shows that the user's scene stays first, the starters follow in file
// order, and only the video one is missing.
TEST(StarterMerge, AddsEveryStarterButVideoAfterTheUsersScenes)
{
    LibraryFolder folder;
    {
        auto store = folder.open();
        store->saveScene("Mine", Theme::net, test::samplePayload("net"));
    }
    shipStarters(folder,
                 {starter("Glass", "liquidGlass", "glass.jpg"), starter("Film", "video", "film.jpg"),
                  starter("Mystery", "aurora"), starter("Tide", "tide", "tide.jpg")});
    // Moves the clock on from the time "Mine" was saved; the merged record must carry this new
    // time in both stamps.
    folder.clock.advance(50);
    auto store = folder.open();
    EXPECT_EQ(namesOf(store->scenes()), (std::vector<std::string>{"Mine", "Glass", "Mystery", "Tide"}));

    const SceneRecord& glass = store->scenes()[1];
    EXPECT_EQ(glass.createdAt, folder.clock.now());
    EXPECT_EQ(glass.updatedAt, folder.clock.now());
    // The library's copy is named after the record's id and not after the shipped "glass.jpg"; the
    // next check shows that its bytes are unchanged.
    EXPECT_EQ(glass.previewFileName, previewFileNameForId(glass.id));
    EXPECT_EQ(readBytes(*store->previewPath(glass)),
              readBytes(folder.starterRoot().toStdString() + "/StarterScenes/Previews/glass.jpg"));
    EXPECT_EQ(store->scenes()[2].payload.themeRawValue, "aurora") << "kept as it is, listed under weather";
    EXPECT_FALSE(store->scenes()[2].previewFileName.has_value());
    // The library file is decoded while the store is still open, so the merge must have saved its
    // result already.
    EXPECT_EQ(namesOf(*decodeSceneRecords(readBytes(folder.libraryFile()))), namesOf(store->scenes()));
}

TEST(StarterMerge, ANewStartWithNothingNewWritesNothing)
{
    LibraryFolder folder;
    shipStarters(folder, {starter("Glass", "liquidGlass", "glass.jpg")});
    // This start merges the starter and writes the library. The next one finds a scene with the
    // same key, so it must neither add a second copy nor replace the file.
    folder.open();
    const ino_t written = inodeOf(folder.libraryFile());
    auto store = folder.open();
    EXPECT_EQ(store->sceneCount(), 1);
    EXPECT_EQ(inodeOf(folder.libraryFile()), written);
}

// The only starter is a video scene, which the merge skips, so nothing is added and no library
// file may be created.
TEST(StarterMerge, NoStartersNoFile)
{
    LibraryFolder folder;
    shipStarters(folder, {starter("Film", "video")});
    auto store = folder.open();
    EXPECT_TRUE(store->scenes().empty());
    EXPECT_FALSE(fs::exists(folder.libraryFile()));
}

TEST(StarterMerge, AUserSceneOfTheSameThemeAndNameKeepsAStarterOut)
{
    LibraryFolder folder;
    {
        auto store = folder.open();
        store->saveScene("  harbour DAWN ", Theme::tide, test::samplePayload("tide"));
        store->saveScene("Dusk", Theme::weather, test::samplePayload("weather"));
        store->saveScene("Sonar", Theme::net, test::samplePayload("net"));
    }
    // Of five starters one gets in. "Harbour Dawn" matches the user's scene because case and outer
    // spaces do not count, and "dusk" matches because an unknown theme is treated as weather. The
    // first "Sonar" is added since the user's is a net scene, and the last two repeat its key.
    shipStarters(folder,
                 {starter("Harbour Dawn", "tide"), starter("dusk", "unknown-theme"), starter("Sonar", "pulse"),
                  starter("Sonar", "pulse"), starter("SONAR ", "pulse")});
    auto store = folder.open();
    EXPECT_EQ(namesOf(store->scenes()), (std::vector<std::string>{"harbour DAWN", "Dusk", "Sonar", "Sonar"}));
    EXPECT_EQ(store->scenes()[3].payload.themeRawValue, "pulse") << "the first of two starters with one key";
}

// The merge looks only at the keys now in the library, so a deletion or a rename frees the
// starter's key and the next start adds it again, after the scenes that remain.
TEST(StarterMerge, DeletedAndRenamedStartersComeBack)
{
    LibraryFolder folder;
    shipStarters(folder, {starter("Glass", "liquidGlass"), starter("Tide", "tide")});
    {
        auto store = folder.open();
        ASSERT_TRUE(store->deleteScene(store->scenes()[0]));
        // Glass was at index 0 until the line above deleted it, so index 0 is now Tide.
        ASSERT_TRUE(store->renameScene(store->scenes()[0].id, "My Tide"));
    }
    auto store = folder.open();
    EXPECT_EQ(namesOf(store->scenes()), (std::vector<std::string>{"My Tide", "Glass", "Tide"}));
}

TEST(StarterMerge, PreviewsOnlyFromPlainNamesThatExist)
{
    LibraryFolder folder;
    const fs::path outside = folder.root() / "outside.jpg";
    // This file really exists, so the record that names its absolute path is refused for the form
    // of the name and not for a missing file.
    test::writeText(outside, "not a starter preview");
    shipStarters(folder,
                 {starter("Missing", "smoke", "missing.jpg"), starter("Escape", "smoke", "../../outside.jpg"),
                  starter("Absolute", "smoke", outside.string()), starter("Fine", "smoke", "fine.jpg")});
    // shipStarters wrote a file for this plain name, so it is removed to leave a record whose
    // preview is missing.
    fs::remove(folder.starterRoot().toStdString() + "/StarterScenes/Previews/missing.jpg");
    auto store = folder.open();
    // A preview that cannot be used costs the scene only its picture: all four records are still
    // merged.
    ASSERT_EQ(store->sceneCount(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(store->scenes()[i].previewFileName.has_value()) << store->scenes()[i].name;
    EXPECT_TRUE(store->scenes()[3].previewFileName.has_value());
    // Counting the folder's entries also catches a file copied there without any record naming it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.previews()), fs::directory_iterator()), 1);
}

TEST(StarterMerge, FallsBackToTheResourceRoot)
{
    LibraryFolder folder;
    // With atRoot no StarterScenes folder is created, so both the scene file and the preview can
    // be found only at the root.
    shipStarters(folder, {starter("Rooted", "ascii", "rooted.jpg")}, /*atRoot=*/true);
    auto store = folder.open();
    ASSERT_EQ(store->sceneCount(), 1);
    EXPECT_TRUE(store->scenes()[0].previewFileName.has_value());
    EXPECT_EQ(store->starterPreviewURL("rooted.jpg"), folder.starterRoot() + "/rooted.jpg");
    EXPECT_FALSE(store->starterPreviewURL("nothing.jpg").has_value());
}

TEST(StarterMerge, AnUnreadableStarterFileIsIgnored)
{
    LibraryFolder folder;
    fs::create_directories(folder.starterRoot().toStdString() + "/StarterScenes");
    test::writeText(folder.starterRoot().toStdString() + "/StarterScenes/scenes.binplist", "garbage");
    // A valid file at the root acts as bait: if a damaged file in the folder led to the fallback,
    // the scene "Root" would appear in the library.
    test::writeBytes(folder.starterRoot().toStdString() + "/scenes.binplist",
                     *encodeSceneRecords(std::vector{starter("Root", "net")}));
    auto store = folder.open();
    EXPECT_TRUE(store->scenes().empty()) << "the folder's file is the starter file, even when it is damaged";
    // The damaged file is passed over silently, with no message for the user.
    EXPECT_TRUE(store->statusText().isEmpty());
}

} // namespace
} // namespace halcyonite
