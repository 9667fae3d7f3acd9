// What a killed write leaves in our own folders goes at the very next start:
// the process holding the single-instance claim is the only writer there, so
// a temporary file or an orphan made a second ago is a dead writer's. A
// process without the claim keeps the one-minute rule, and so does every
// start in a folder that is not ours (a ".directory" temporary file in the
// user's folder). Through each sweep's own entry in this process, and with
// the real binary killed with SIGKILL and started again at once.

#include "app/ProcessOutput.h"
#include "app/SingleInstance.h"
#include "artwork/FolderAssignmentStore.h"
#include "artwork/FolderIconComposer.h"
#include "platform/SettingsFile.h"
#include "scenes/SceneLibraryStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace halcyonite {
namespace {

namespace fs = std::filesystem;

// A file as a killed writer leaves it, written a second ago.
fs::path leave(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "half written";
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(1));
    return path;
}

std::string orphanPreviewName()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString() + ".jpg";
}

struct OwnFolders {
    QTemporaryDir root;
    fs::path home() const { return root.path().toStdString(); }
    fs::path config() const { return home() / "config" / "Halcyonite"; }
    fs::path data() const { return home() / "data" / "Halcyonite"; }
    fs::path library() const { return data() / "SceneLibrary"; }
    fs::path userFolder() const { return home() / "Music"; }
};

// The leftovers of a kill in each folder, made a second ago; the ones in our
// own folders first, the user's folder's last.
struct Leftovers {
    std::vector<fs::path> own;
    fs::path inUserFolder;
};

Leftovers leaveLeftovers(const OwnFolders& folders)
{
    Leftovers left;
    left.own.push_back(leave(folders.library() / "scenes.binplist.tmp-Ab12Cd"));
    left.own.push_back(leave(folders.library() / "Previews" / (orphanPreviewName() + ".tmp-Zz9Yy8")));
    left.own.push_back(leave(folders.library() / "Previews" / orphanPreviewName()));
    left.own.push_back(leave(folders.data() / "FolderAssignments.plist.tmp-Qw3Er4"));
    left.own.push_back(
        leave(folders.data() / FolderIconComposer::folderName / "0123456789abcdef-0123456789abcdef.png.tmp-Tt5Yy6"));
    left.own.push_back(
        leave(folders.data() / FolderIconComposer::folderName / "0123456789abcdef-0123456789abcdef.png"));
    left.own.push_back(leave(folders.config() / "settings.plist.tmp-Uu7Ii8"));
    left.inUserFolder = leave(folders.userFolder() / ".directory.tmp-Oo9Pp0");
    return left;
}

// The stores of a start, each sweeping at its construction.
void startStores(const OwnFolders& folders)
{
    SceneLibraryStore::Options options;
    options.libraryDirectory = folders.library();
    options.starterResourceRoot = QString::fromStdString((folders.home() / "no-starters").string());
    SceneLibraryStore scenes(options);
    FolderAssignmentStore assignments(folders.data());
    assignments.waitForSweep();
    platform::SettingsFile settings(folders.config() / "settings.plist");
}

std::vector<std::string> present(const std::vector<fs::path>& files)
{
    std::vector<std::string> found;
    for (const fs::path& file : files)
        if (fs::exists(file))
            found.push_back(file.filename().string());
    return found;
}

TEST(LeftoversAfterKill, TheClaimHolderSweepsItsOwnFoldersAtOnceAndOthersWaitAMinute)
{
    OwnFolders folders;
    fs::create_directories(folders.userFolder());
    // A library and a folder record as an earlier run left them.
    {
        SceneLibraryStore::Options options;
        options.libraryDirectory = folders.library();
        options.starterResourceRoot = QString::fromStdString((folders.home() / "no-starters").string());
        SceneLibraryStore scenes(options);
        ASSERT_TRUE(scenes.saveScene("Kept", Theme::contour, ScenePayload{"contour", {}, {}, {}, {}}));
        FolderAssignmentStore assignments(folders.data());
        assignments.addAssignment(FolderAssignmentStore::makeFolderAssignment(folders.userFolder()));
        ASSERT_TRUE(fs::exists(folders.data() / FolderAssignmentStore::fileName));
    }
    const std::size_t previewsBefore = static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folders.library() / "Previews"), fs::directory_iterator()));

    struct Row {
        const char* what;
        bool holdsTheClaim;
    };
    // In this order: the claim, once held, is held for the process's life.
    const Row rows[] = {{"a process without the claim", false}, {"the holder of the claim", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Leftovers left = leaveLeftovers(folders);
        if (row.holdsTheClaim) {
            qputenv("XDG_RUNTIME_DIR", QByteArray());
            SingleInstance instance(QString::fromStdString(folders.config().string()));
            ASSERT_EQ(instance.claim(), SingleInstance::Role::first);
            startStores(folders);
            EXPECT_EQ(present(left.own), std::vector<std::string>{}) << "a kill's leftovers outlived the next start";
        } else {
            startStores(folders);
            EXPECT_EQ(present(left.own).size(), left.own.size()) << "another instance may be writing them";
        }
        EXPECT_TRUE(fs::exists(left.inUserFolder)) << "the user's folder keeps the minute";
        fs::remove(left.inUserFolder);
        for (const fs::path& file : left.own)
            fs::remove(file);
    }
    EXPECT_EQ(static_cast<std::size_t>(
                  std::distance(fs::directory_iterator(folders.library() / "Previews"), fs::directory_iterator())),
              previewsBefore)
        << "a preview a scene names stays";
}

// --- the real binary ---

class App {
public:
    explicit App(const OwnFolders& folders)
    {
        environment_ = QProcessEnvironment::systemEnvironment();
        const QString home = QString::fromStdString(folders.home().string());
        environment_.insert("HOME", home);
        environment_.insert("XDG_CONFIG_HOME", home + "/config");
        environment_.insert("XDG_DATA_HOME", home + "/data");
        environment_.insert("XDG_CACHE_HOME", home + "/cache");
        environment_.insert("XDG_RUNTIME_DIR", home + "/runtime");
        environment_.insert("QT_QPA_PLATFORM", "offscreen");
        QDir().mkpath(home + "/runtime");
        QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~App()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    // Starts it and waits until its stores are up and the main window's
    // content (which holds the folder records) is made.
    bool start()
    {
        output_.clear();
        process_.setProcessEnvironment(environment_);
        process_.start(HALCYONITE_BINARY_DIR "/src/app/halcyonite", {});
        return process_.waitForStarted(10000) && test::waitForOutput(process_, output_, "Updates are disabled", 30000);
    }

    void kill()
    {
        process_.kill();
        process_.waitForFinished(10000);
    }
    bool quit()
    {
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        return process_.waitForFinished(30000) && process_.exitCode() == 0;
    }
    const QString& output() const { return output_; }

private:
    QProcessEnvironment environment_;
    QProcess process_;
    QString output_;
};

using test::waitUntil;

TEST(LeftoversAfterKill, TheBinaryKilledAndStartedAgainAtOnceLeavesNoLeftover)
{
    OwnFolders folders;
    fs::create_directories(folders.userFolder());
    {
        // A folder record, so the start knows every picture a folder may show.
        FolderAssignmentStore assignments(folders.data());
        assignments.addAssignment(FolderAssignmentStore::makeFolderAssignment(folders.userFolder()));
    }
    App app(folders);
    ASSERT_TRUE(app.start()) << app.output().toStdString();
    ASSERT_TRUE(waitUntil([&] { return fs::exists(folders.library() / "scenes.binplist"); }))
        << "the first start writes its library";
    app.kill();

    const Leftovers left = leaveLeftovers(folders);
    ASSERT_TRUE(app.start()) << app.output().toStdString();
    EXPECT_TRUE(waitUntil([&] { return present(left.own).empty(); }))
        << "left after the restart: " << testing::PrintToString(present(left.own)) << "\n"
        << app.output().toStdString();
    EXPECT_TRUE(fs::exists(left.inUserFolder));
    EXPECT_TRUE(app.quit()) << app.output().toStdString();
}

} // namespace
} // namespace halcyonite
