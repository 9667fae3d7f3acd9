// A process killed in the middle of saving never leaves a library that holds
// less than before: after every kill the file loads and holds the scenes the
// process had confirmed, plus at most the one it was writing.

#include "scenes/SceneRecordCoding.h"
#include "scenes/SceneTestFixtures.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>

namespace halcyonite {
namespace {

namespace fs = std::filesystem;

struct SaveLoopOutput {
    int loaded = -1;
    int lastSaved = -1;
};

SaveLoopOutput parse(const QByteArray& output)
{
    SaveLoopOutput run;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("loaded "))
            run.loaded = line.mid(7).toInt();
        else if (line.startsWith("saved "))
            run.lastSaved = line.mid(6).toInt();
    }
    return run;
}

TEST(SceneLibraryKill, EveryKillLeavesTheOldOrTheNewList)
{
    QTemporaryDir folder;
    const fs::path library = fs::path(folder.path().toStdString()) / "SceneLibrary";
    const fs::path file = library / "scenes.binplist";
    QRandomGenerator random(20240501);
    int known = 0;
    int kills = 0;

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QProcess process;
        process.start(QStringLiteral(SCENES_SAVE_LOOP),
                      {QString::fromStdString(library.string()), QStringLiteral("200")});
        ASSERT_TRUE(process.waitForStarted(10000));
        // Wait until it has loaded, then let it save for a while.
        while (!process.canReadLine() && process.state() == QProcess::Running)
            process.waitForReadyRead(100);
        QThread::msleep(random.bounded(20, 400));
        if (process.state() == QProcess::Running) {
            process.kill();
            ++kills;
        }
        ASSERT_TRUE(process.waitForFinished(10000));
        const QByteArray errors = process.readAllStandardError();
        const SaveLoopOutput run = parse(process.readAllStandardOutput());
        ASSERT_EQ(run.loaded, known) << "the last run's scenes are all there: " << errors.toStdString();

        const int confirmed = std::max(run.lastSaved, known);
        if (!fs::exists(file)) {
            ASSERT_EQ(confirmed, 0) << "no file before the first save";
            continue;
        }
        auto records = decodeSceneRecords(test::readBytes(file));
        ASSERT_TRUE(records) << records.error();
        const int held = int(records->size());
        EXPECT_GE(held, confirmed);
        EXPECT_LE(held, confirmed + 1);
        for (int i = 0; i < held; ++i)
            ASSERT_EQ((*records)[i].name, "scene " + std::to_string(i + 1));
        known = held;
    }
    EXPECT_GE(kills, 15) << "most rounds ended in a kill";
    EXPECT_GT(known, 20);
    for (const auto& entry : fs::directory_iterator(library))
        EXPECT_FALSE(entry.path().filename().string().starts_with("scenes.binplist.unreadable"));
}

} // namespace
} // namespace halcyonite
