// A process killed in the middle of saving never leaves a library that holds
// less than before: after every kill the file loads and holds the scenes the
// process had confirmed, plus at most the one it was writing, and the next
// start clears what the interrupted save left behind.

#include "scenes/SceneLibraryStore.h"
#include "scenes/SceneRecordCoding.h"
#include "scenes/SceneTestFixtures.h"
#include "support/SaveLoopRun.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

namespace halcyonite {
namespace {

namespace fs = std::filesystem;

using test::SaveLoopRun;

TEST(SceneLibraryKill, EveryKillLeavesTheOldOrTheNewList)
{
    QTemporaryDir folder;
    const fs::path library = fs::path(folder.path().toStdString()) / "SceneLibrary";
    const fs::path file = library / "scenes.binplist";
    QRandomGenerator random(20240501);
    long long known = 0;
    int kills = 0;

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Waits until it has loaded, then lets it save for a while.
        const SaveLoopRun run = SaveLoopRun::killWhileSaving(
            QStringLiteral(SCENES_SAVE_LOOP), {QString::fromStdString(library.string()), QStringLiteral("200")}, random,
            20, 400);
        ASSERT_TRUE(run.started);
        kills += run.killed ? 1 : 0;
        ASSERT_EQ(run.loaded, known) << "the last run's scenes are all there: " << run.errors.toStdString();

        const long long confirmed = std::max(run.lastSaved, known);
        if (!fs::exists(file)) {
            ASSERT_EQ(confirmed, 0) << "no file before the first save";
            continue;
        }
        auto records = decodeSceneRecords(test::readBytes(file));
        ASSERT_TRUE(records) << records.error();
        const long long held = static_cast<long long>(records->size());
        EXPECT_GE(held, confirmed);
        EXPECT_LE(held, confirmed + 1);
        for (std::size_t i = 0; i < records->size(); ++i)
            ASSERT_EQ((*records)[i].name, "scene " + std::to_string(i + 1));
        known = held;

        // The next start removes what the killed save left once it is stale
        // (aged here instead of waiting a minute): no temporary file, and no
        // preview that no scene names.
        for (const fs::path& dir : {library, library / "Previews"})
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.is_regular_file())
                    fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::minutes(2));
        SceneLibraryStore::Options options;
        options.libraryDirectory = library;
        options.starterResourceRoot = QStringLiteral("/nonexistent");
        SceneLibraryStore next(options);
        ASSERT_EQ(next.sceneCount(), held);
        std::set<std::string> named;
        for (const SceneRecord& record : next.scenes())
            named.insert(record.previewFileName.value_or(""));
        for (const fs::path& dir : {library, library / "Previews"})
            for (const auto& entry : fs::directory_iterator(dir)) {
                const std::string name = entry.path().filename().string();
                EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
                if (dir.filename() == "Previews") {
                    EXPECT_TRUE(named.contains(name)) << "orphan preview " << name;
                }
            }
    }
    EXPECT_GE(kills, 15) << "most rounds ended in a kill";
    EXPECT_GT(known, 20);
    for (const auto& entry : fs::directory_iterator(library))
        EXPECT_FALSE(entry.path().filename().string().starts_with("scenes.binplist.unreadable"));
}

} // namespace
} // namespace halcyonite
