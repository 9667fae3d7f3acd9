// A process that changes a folder's icon and kills itself inside one write,
// for the test of what the next start sweeps up:
//
//     artwork_folder_icons_kill <data folder> <folder> <plist|directory|png|gio-set|gio-unset>
//                               <apply|resize> [gvfs]
//
// "resize" applies an icon first, undisturbed, then changes its size; the
// kill comes in the first write of the named kind during the apply or the
// resize, after the temporary file is flushed and before it is renamed, or
// right after GIO's metadata is set or unset. Without "gvfs" the session bus
// is out of reach and the .directory file carries the icon alone; with it
// GIO's metadata is written through GVfs on the bus the test started.

#include "artwork/FolderAssignmentStore.h"
#include "platform/AtomicFile.h"

#include <QGuiApplication>
#include <QImage>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

std::string killedKind;

void killInside(std::string_view target)
{
    const bool matches = (killedKind == "plist" && target == halcyonite::FolderAssignmentStore::fileName)
        || (killedKind == "directory" && target == ".directory") || (killedKind == "png" && target.ends_with(".png"))
        || (killedKind == "gio-set" && target == "set metadata::custom-icon")
        || (killedKind == "gio-unset" && target == "unset metadata::custom-icon");
    if (matches)
        std::raise(SIGKILL);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && !(argc == 6 && std::strcmp(argv[5], "gvfs") == 0)) {
        std::fprintf(stderr,
                     "usage: %s <data folder> <folder> <plist|directory|png|gio-set|gio-unset> <apply|resize> [gvfs]\n",
                     argv[0]);
        return 2;
    }
    if (argc == 5) {
        // GVfs out of reach: the .directory file carries the icon.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("GIO_USE_VFS", "local");
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    killedKind = argv[3];
    const std::string folder = argv[2];
    QImage picture(96, 64, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);

    halcyonite::FolderAssignmentStore store(argv[1]);
    store.waitForSweep();
    store.addAssignment(halcyonite::FolderAssignmentStore::makeFolderAssignment(folder));
    if (std::strcmp(argv[4], "resize") == 0) {
        store.assignIcon("batik", {folder}, picture, 1.0);
        halcyonite::platform::setWriteInterruptionForTests(killInside);
        store.updateAssignmentScale(folder, picture, 0.7);
    } else {
        halcyonite::platform::setWriteInterruptionForTests(killInside);
        store.assignIcon("batik", {folder}, picture, 1.0);
    }
    std::fprintf(stderr, "no write of that kind came\n");
    return 5;
}
