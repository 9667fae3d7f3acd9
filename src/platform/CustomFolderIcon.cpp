#include "platform/CustomFolderIcon.h"

#include "platform/AtomicFile.h"
#include "platform/DirectoryFileIcon.h"
#include "platform/GioFileMetadata.h"
#include "platform/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace halcyonite::platform {

namespace fs = std::filesystem;

namespace {

// The .directory file's text; empty when there is none. Refuses what is not
// a small regular file, so a FIFO or a huge file is never read.
Expected<std::string> readDirectoryFile(const fs::path& file, bool& exists)
{
    using Result = Expected<std::string>;
    std::error_code error;
    const auto status = fs::symlink_status(file, error);
    exists = status.type() != fs::file_type::not_found && !error;
    if (!exists)
        return std::string();
    if (status.type() != fs::file_type::regular)
        return Result::failure(file.string() + " is not a regular file");
    if (fs::file_size(file, error) > 1024 * 1024 || error)
        return Result::failure(file.string() + " is too large to edit");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof())
        return Result::failure("cannot read " + file.string());
    return text.str();
}

Status writeDirectoryFile(const fs::path& file, const std::string& text)
{
    return writeFileAtomically(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void addProblem(std::string& problems, const std::string& problem)
{
    if (!problems.empty())
        problems += "; ";
    problems += problem;
}

std::optional<fs::path> pictureOf(const std::string& value)
{
    if (value.starts_with("file://"))
        return GioFileMetadata::pathOfUri(value);
    if (value.starts_with('/'))
        return fs::path(value);
    return std::nullopt;
}

} // namespace

bool CustomFolderIcon::isInside(const fs::path& file, const fs::path& folder)
{
    const fs::path f = file.lexically_normal();
    const fs::path d = folder.lexically_normal();
    auto [end, _] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
    return end == d.end() && f != d;
}

CustomFolderIcon::Outcome CustomFolderIcon::set(const fs::path& folder, const fs::path& picture)
{
    Outcome outcome;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        outcome.problem = folder.string() + " is not a folder";
        return outcome;
    }
    if (auto gio = GioFileMetadata::setString(folder, GioFileMetadata::customIcon, GioFileMetadata::fileUri(picture)))
        outcome.gio = true;
    else
        addProblem(outcome.problem, gio.error());

    const fs::path file = folder / DirectoryFileIcon::fileName;
    bool exists = false;
    auto text = readDirectoryFile(file, exists);
    if (!text) {
        addProblem(outcome.problem, text.error());
    } else if (auto written = writeDirectoryFile(file, DirectoryFileIcon::setIcon(*text, picture.string()))) {
        outcome.directoryFile = true;
    } else {
        addProblem(outcome.problem, written.error());
    }
    return outcome;
}

CustomFolderIcon::Outcome CustomFolderIcon::remove(const fs::path& folder, const fs::path& ownedFolder)
{
    Outcome outcome;
    auto owned = [&](const std::string& value) {
        auto path = pictureOf(value);
        return path && isInside(*path, ownedFolder);
    };

    if (auto value = GioFileMetadata::string(folder, GioFileMetadata::customIcon); value && owned(*value)) {
        if (auto unset = GioFileMetadata::unset(folder, GioFileMetadata::customIcon))
            outcome.gio = true;
        else
            addProblem(outcome.problem, unset.error());
    } else {
        outcome.gio = true; // nothing of ours there
    }

    const fs::path file = folder / DirectoryFileIcon::fileName;
    bool exists = false;
    auto text = readDirectoryFile(file, exists);
    if (!text) {
        addProblem(outcome.problem, text.error());
    } else if (!exists) {
        outcome.directoryFile = true;
    } else {
        const std::string edited = DirectoryFileIcon::removeIcon(*text, owned);
        Status done;
        if (edited != *text) {
            std::error_code error;
            if (DirectoryFileIcon::isEmpty(edited) && fs::remove(file, error))
                done = {};
            else
                done = writeDirectoryFile(file, edited);
        }
        outcome.directoryFile = done.ok();
        if (!done)
            addProblem(outcome.problem, done.error());
    }
    // Both places must be clear of our icon for the removal to count.
    const bool clear = outcome.gio && outcome.directoryFile;
    outcome.gio = outcome.directoryFile = clear;
    return outcome;
}

std::optional<fs::path> CustomFolderIcon::current(const fs::path& folder)
{
    if (auto value = GioFileMetadata::string(folder, GioFileMetadata::customIcon))
        if (auto path = pictureOf(*value))
            return path;
    bool exists = false;
    auto text = readDirectoryFile(folder / DirectoryFileIcon::fileName, exists);
    if (text && exists)
        if (auto value = DirectoryFileIcon::icon(*text))
            return pictureOf(*value);
    return std::nullopt;
}

void CustomFolderIcon::refresh(const fs::path& folder)
{
    std::error_code error;
    fs::last_write_time(folder, fs::file_time_type::clock::now(), error);
}

void CustomFolderIcon::notifyFileManagers(const std::vector<fs::path>& folders)
{
    if (folders.empty())
        return;
    QStringList urls;
    for (const auto& folder : folders)
        urls << QUrl::fromLocalFile(QString::fromStdString(folder.string())).toString();
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage message = QDBusMessage::createSignal("/", "org.kde.KDirNotify", "FilesChanged");
    message << urls;
    if (!bus.send(message))
        log::info("folder icons: the change notice could not be sent on the session bus");
}

} // namespace halcyonite::platform
