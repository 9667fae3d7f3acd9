#pragma once
// What the kill tests share: running the program that kills itself inside a
// folder-icon change, and looking at what it left.

#include "artwork/FolderIconComposer.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace halcyonite::test {

// A data folder with its pictures, and the user's folder the icon goes on.
struct KillHome {
    QTemporaryDir dir;
    std::filesystem::path root = dir.path().toStdString();
    std::filesystem::path data = root / "data";
    std::filesystem::path applied = data / FolderIconComposer::folderName;
    std::filesystem::path folder = root / "Music";

    KillHome() { std::filesystem::create_directories(folder); }
};

// The temporary files of atomic writes in the folders.
inline std::vector<std::string> temporaryFiles(const std::vector<std::filesystem::path>& folders)
{
    std::vector<std::string> found;
    for (const auto& folder : folders)
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos)
                found.push_back(entry.path().filename().string());
    return found;
}

// What the killed process left is stale once a minute has passed; aged here
// instead of waiting, each file by the same amount so their order stays.
inline void age(const std::vector<std::filesystem::path>& folders)
{
    for (const auto& folder : folders)
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file() && !entry.is_symlink())
                std::filesystem::last_write_time(entry.path(), entry.last_write_time() - std::chrono::minutes(2));
}

// Runs the kill program (folder_icons_kill_main.cpp); true when it died
// inside the write as asked. `output` gets its standard error.
inline bool runKilled(const std::filesystem::path& data, const std::filesystem::path& folder, const char* kind,
                      const char* operation, bool gvfs, std::string& output)
{
    QProcess child;
    QStringList arguments{QString::fromStdString(data.string()), QString::fromStdString(folder.string()), kind,
                          operation};
    if (gvfs)
        arguments << "gvfs";
    child.start(QStringLiteral(FOLDER_ICONS_KILL), arguments);
    const bool ended = child.waitForFinished(60000);
    output = child.readAllStandardError().toStdString();
    return ended && child.exitStatus() == QProcess::CrashExit;
}

} // namespace halcyonite::test
