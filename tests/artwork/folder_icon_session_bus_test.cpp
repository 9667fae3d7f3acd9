// Folder icons where GNOME-style file managers read them: GVfs's metadata
// on a session bus of this test's own (D-Bus starts GVfs's metadata daemon
// on demand), KDE's change notice on the same bus, and a GIO directory
// monitor on the parent seeing the folder change.
//
// GIO chooses its file-system layer at its first call, so the bus is
// started before main(), in a binary of its own.

#include <gio/gio.h>

#include "ArtworkTestSupport.h"
#include "GvfsSessionBus.h"
#include "artwork/FolderAssignmentStore.h"
#include "platform/DirectoryFileIcon.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <sstream>

namespace halcyonite {
namespace {

namespace fs = std::filesystem;

test::GvfsSessionBus& bus()
{
    return test::gvfsBus();
}
const bool busStarted = !bus().address.isEmpty();

std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ChangeNotices : public QObject {
    Q_OBJECT
public:
    QList<QStringList> received;
public slots:
    void filesChanged(const QStringList& urls) { received << urls; }
};

void recordChange(GFileMonitor*, GFile* file, GFile*, GFileMonitorEvent, gpointer seen)
{
    char* name = g_file_get_basename(file);
    static_cast<QStringList*>(seen)->append(QString::fromUtf8(name));
    g_free(name);
}

TEST(FolderIconSessionBus, ApplyingSetsGioMetadataAndTellsFileManagersOnce)
{
    ASSERT_TRUE(busStarted) << "dbus-daemon did not start";
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path home = root / "home";
    for (const char* name : {"A", "B", "C"})
        fs::create_directories(home / name);

    FolderAssignmentStore store(root / "data");
    store.addAssignment(FolderAssignmentStore::makeFolderAssignment(home / "A"));
    store.addAssignment(FolderAssignmentStore::makeFolderAssignment(home / "B"));

    ChangeNotices notices;
    auto listener = QDBusConnection::connectToBus(bus().address, "notice-listener");
    ASSERT_TRUE(listener.isConnected());
    ASSERT_TRUE(listener.connect(QString(), "/", "org.kde.KDirNotify", "FilesChanged", &notices,
                                 SLOT(filesChanged(QStringList))));

    GFile* parent = g_file_new_for_path(home.c_str());
    GFileMonitor* monitor = g_file_monitor_directory(parent, G_FILE_MONITOR_NONE, nullptr, nullptr);
    ASSERT_TRUE(monitor);
    QStringList changed;
    g_signal_connect(monitor, "changed", G_CALLBACK(recordChange), &changed);
    test::runFor(200); // the monitor settles

    const QImage picture = QImage::fromData(test::pngBytes(64, 64, Qt::magenta));
    store.assignIcon("batik", {(home / "A").string(), (home / "B").string(), (home / "C").string()}, picture, 1.0);
    EXPECT_TRUE(store.statusText().isEmpty()) << store.statusText().toStdString();

    const QStringList expected{QUrl::fromLocalFile(QString::fromStdString((home / "A").string())).toString(),
                               QUrl::fromLocalFile(QString::fromStdString((home / "B").string())).toString()};
    ASSERT_TRUE(test::runUntil([&] {
        g_main_context_iteration(nullptr, false);
        return !notices.received.isEmpty() && changed.contains("A") && changed.contains("B");
    }));
    // A second notice, or a change to C, would come within this time.
    test::runFor(200);
    EXPECT_EQ(notices.received, QList<QStringList>{expected}) << "one notice, with exactly the changed folders";
    EXPECT_FALSE(changed.contains("C"));

    for (const char* name : {"A", "B"}) {
        QProcess gio;
        gio.start("gio", {"info", "-a", "metadata::custom-icon", QString::fromStdString((home / name).string())});
        ASSERT_TRUE(gio.waitForFinished(20000));
        const QString output = QString::fromUtf8(gio.readAllStandardOutput());
        const int at = output.indexOf("metadata::custom-icon: ");
        ASSERT_GE(at, 0) << output.toStdString();
        const QString uri = output.mid(at + 23).section('\n', 0, 0).trimmed();
        const QString file = QUrl(uri).toLocalFile();
        EXPECT_EQ(QImage(file).size(), QSize(512, 512));
        EXPECT_EQ(platform::DirectoryFileIcon::icon(readText(home / name / ".directory")), file.toStdString())
            << "both places name the same picture";
    }
    EXPECT_FALSE(fs::exists(home / "C" / ".directory")) << "a folder without a record is left alone";

    // Reset takes our value off GVfs's metadata too.
    store.resetAssignment((home / "A").string());
    QProcess gio;
    gio.start("gio", {"info", "-a", "metadata::custom-icon", QString::fromStdString((home / "A").string())});
    ASSERT_TRUE(gio.waitForFinished(20000));
    EXPECT_FALSE(gio.readAllStandardOutput().contains("metadata::custom-icon:"));

    g_object_unref(monitor);
    g_object_unref(parent);
}

} // namespace
} // namespace halcyonite

#include "folder_icon_session_bus_test.moc"
