/*
 * Keeps a folder's icon in two independent stores, GIO metadata and the .directory file, and holds
 * no state between calls. Setting, removing and completing handle the GIO value first and then the
 * file, and a failure in the first does not stop work on the second. Whether a value is ours is
 * decided by its path alone: it is reduced to a picture path, which must lie inside the folder of
 * owned pictures. refresh() and notifyFileManagers() change neither store and serve to make file
 * managers look again.
 */
#include "platform/CustomFolderIcon.h"

#include "platform/AtomicFile.h"
#include "platform/DirectoryFileIcon.h"
#include "platform/FolderHandle.h"
#include "platform/GioFileMetadata.h"
#include "platform/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace halcyonite::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t largestDirectoryFile = 1024 * 1024;

// The .directory file's text; empty when there is none. Opened inside the
// open folder without following a link and checked on the open descriptor,
// so a link, a FIFO or a huge file someone put there is never read, even
// when it is swapped in between a check and the open.
Expected<std::string> readDirectoryFile(const FolderHandle& folder, bool& exists)
{
    exists = false;
    auto text = folder.readFile(DirectoryFileIcon::fileName, largestDirectoryFile);
    if (!text)
        return Expected<std::string>::failure(text.error());
    // Tells a missing file from an empty one, as both give an empty text; remove() and complete()
    // depend on the difference.
    exists = text->has_value();
    return exists ? std::move(**text) : std::string();
}

// Written inside the open folder: the new file replaces the name, and a
// link found there at that moment is replaced, never followed.
Status writeDirectoryFile(const FolderHandle& folder, const std::string& text)
{
    return writeFileAtomically(folder, DirectoryFileIcon::fileName,
                               {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void addProblem(std::string& problems, const std::string& problem)
{
    if (!problems.empty())
        problems += "; ";
    problems += problem;
}

// GIO values come as file URIs and .directory values as plain paths, and both are accepted for
// either store. Anything else, such as a bare icon name, gives nothing, so callers never take it
// for a picture of ours.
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
    // Compared by whole path components, so /a/bc is not inside /a/b, and "..\" is folded first,
    // so /a/b/../c is not either. This works on the text alone: links are not resolved. A folder
    // does not count as inside itself.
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

    // The read and the write below share this one open folder, so both reach the same directory
    // even if the path is renamed or replaced in between.
    auto handle = FolderHandle::open(folder);
    if (!handle) {
        addProblem(outcome.problem, handle.error());
        return outcome;
    }
    bool exists = false;
    auto text = readDirectoryFile(*handle, exists);
    // A file that could not be read is not written either, so its other settings are not lost to a
    // text built from nothing.
    if (!text) {
        addProblem(outcome.problem, text.error());
    } else if (auto written = writeDirectoryFile(*handle, DirectoryFileIcon::setIcon(*text, picture.string()))) {
        outcome.directoryFile = true;
    } else {
        addProblem(outcome.problem, written.error());
    }
    return outcome;
}

CustomFolderIcon::Outcome CustomFolderIcon::remove(const fs::path& folder, const fs::path& ownedFolder)
{
    Outcome outcome;
    // Used for both stores: on the GIO value here and, passed to removeIcon(), on the file's.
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

    auto handle = FolderHandle::open(folder);
    bool exists = false;
    auto text = handle ? readDirectoryFile(*handle, exists) : Expected<std::string>::failure(handle.error());
    if (!text) {
        addProblem(outcome.problem, text.error());
    } else if (!exists) {
        outcome.directoryFile = true;
    } else {
        const std::string edited = DirectoryFileIcon::removeIcon(*text, owned);
        // Stays a success when the edit changed nothing, so a file without an icon of ours is not
        // rewritten.
        Status done;
        if (edited != *text) {
            // A file with nothing left in it is deleted. If the deletion fails, the edited text is
            // written instead, which still takes the icon out.
            if (DirectoryFileIcon::isEmpty(edited) && handle->removeFile(DirectoryFileIcon::fileName))
                done = {};
            else
                done = writeDirectoryFile(*handle, edited);
        }
        outcome.directoryFile = done.ok();
        if (!done)
            addProblem(outcome.problem, done.error());
    }
    // Both places must be clear of our icon for the removal to count.
    const bool clear = outcome.gio && outcome.directoryFile;
    // Outcome::ok() is satisfied by either flag, which suits set() but not a removal. If the
    // metadata was cleared and the file could not be written, both flags become false and ok()
    // reports failure.
    outcome.gio = outcome.directoryFile = clear;
    return outcome;
}

std::optional<fs::path> CustomFolderIcon::current(const fs::path& folder)
{
    Places shown = places(folder);
    // A GIO value that names no picture path leaves its place empty, so the file's picture is used
    // then as well.
    return shown.gio ? shown.gio : shown.directoryFile;
}

CustomFolderIcon::Places CustomFolderIcon::places(const fs::path& folder)
{
    Places shown;
    if (auto value = GioFileMetadata::string(folder, GioFileMetadata::customIcon))
        shown.gio = pictureOf(*value);
    auto handle = FolderHandle::open(folder);
    if (!handle)
        return shown;
    bool exists = false;
    auto text = readDirectoryFile(*handle, exists);
    if (text && exists)
        if (auto value = DirectoryFileIcon::icon(*text))
            shown.directoryFile = pictureOf(*value);
    return shown;
}

bool CustomFolderIcon::complete(const fs::path& folder, const fs::path& picture, const fs::path& ownedFolder)
{
    // No value at all, or another picture of ours; any other value is an
    // icon the user set with another program.
    auto needsPicture = [&](const std::optional<std::string>& value) {
        if (!value)
            return true;
        // A value that already names this picture needs nothing, so a repeated call writes
        // nothing. One that is no path, such as an icon name, is left alone.
        const auto path = pictureOf(*value);
        return path && *path != picture && isInside(*path, ownedFolder);
    };
    bool written = false;
    if (needsPicture(GioFileMetadata::string(folder, GioFileMetadata::customIcon))
        && GioFileMetadata::setString(folder, GioFileMetadata::customIcon, GioFileMetadata::fileUri(picture)))
        written = true;
    auto handle = FolderHandle::open(folder);
    if (!handle)
        return written;
    bool exists = false;
    auto text = readDirectoryFile(*handle, exists);
    // An unreadable file is skipped, while a missing one counts as having no icon and is created
    // from an empty text.
    if (text && needsPicture(exists ? DirectoryFileIcon::icon(*text) : std::nullopt)
        && writeDirectoryFile(*handle, DirectoryFileIcon::setIcon(*text, picture.string())))
        written = true;
    return written;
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
    // The list goes in as one argument, an array of strings, not as one argument per folder.
    message << urls;
    if (!bus.send(message))
        log::info("folder icons: the change notice could not be sent on the session bus");
}

} // namespace halcyonite::platform
