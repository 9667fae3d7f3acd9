/*
 * Keeps the list of folder records in step with the saved file and with the icons the folders
 * show. Loading fills the list and starts a background sweep of leftovers; a file that cannot be
 * used is set aside, or saving is blocked. The icon operations share one path: wait for the sweep,
 * copy the records, resolve bookmarks, change folders and records, then save. If the save works
 * the old pictures are deleted, otherwise folders and records go back to what they were. Work
 * items name records by index, so the list must keep its size and order during an operation.
 */
#include "artwork/FolderAssignmentStore.h"

#include "artwork/FolderAssignmentCoding.h"
#include "artwork/FolderIconComposer.h"
#include "artwork/FolderIconLeftovers.h"
#include "platform/AtomicFile.h"
#include "platform/CustomFolderIcon.h"
#include "platform/FolderBookmark.h"
#include "platform/ImageFileGuard.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SetAsideName.h"
#include "platform/UnwritableRecords.h"

#include <QDateTime>

#include <set>
#include <system_error>

namespace halcyonite {

namespace fs = std::filesystem;
using platform::CustomFolderIcon;

namespace {

QString namesOf(const std::vector<std::string>& names)
{
    QStringList list;
    for (const auto& name : names)
        list << QString::fromStdString(name);
    return list.join(", ");
}

} // namespace

FolderAssignmentStore::FolderAssignmentStore(fs::path directory, QObject* parent)
    : QObject(parent), directory_(std::move(directory)), sweep_("halcyonite.folder-icon-sweep")
{
    // Nothing can be connected to this object yet, so load() emits no signal and leaves a problem
    // for statusText() to give.
    load();
}

// The empty task runs only after the sweep queued before it, so returning from sync() means the
// sweep is over.
void FolderAssignmentStore::waitForSweep()
{
    sweep_.sync([] {});
}

void FolderAssignmentStore::startSweep(bool recordsComplete)
{
    // The task gets copies of the records and paths and never touches this object, so later
    // changes to the list do not reach it. recordsComplete is true only when the file was decoded
    // with nothing dropped; otherwise a picture or folder missing from the list may still belong
    // to a record that could not be read.
    sweep_.async([records = assignments_, recordsComplete, data = directory_, applied = appliedIconsFolder()] {
        const FolderIconLeftovers removed = sweepFolderIconLeftovers(records, recordsComplete, data, applied);
        if (removed.total() > 0)
            platform::log::info(platform::log::withProductPrefix(
                "folder icons: removed " + std::to_string(removed.temporaryFiles) + " temporary files and "
                + std::to_string(removed.orphanPictures) + " pictures no folder shows, and put back "
                + std::to_string(removed.foldersPutBack)
                + " folders that did not show what their record says, left by an interrupted change"));
    });
}

fs::path FolderAssignmentStore::appliedIconsFolder() const
{
    return directory_ / FolderIconComposer::folderName;
}

// The load problem stays for as long as the store lives, while the operation problem is replaced
// by later operations; with both set, the load problem comes first.
QString FolderAssignmentStore::statusText() const
{
    if (loadProblem_.isEmpty())
        return operationProblem_;
    if (operationProblem_.isEmpty())
        return loadProblem_;
    return loadProblem_ + ' ' + operationProblem_;
}

void FolderAssignmentStore::load()
{
    platform::Paths::ensureDirectory(directory_);
    const fs::path file = persistenceFile();
    std::error_code error;
    // The link itself is looked at, not its target, so a dangling link counts as a file that is
    // there and goes on to the read, where its failure is reported. Only a name that does not
    // exist is taken as a plain start with an empty list.
    if (fs::symlink_status(file, error).type() == fs::file_type::not_found) {
        startSweep(false);
        return;
    }
    auto bytes = platform::ImageFileGuard::readBytes(QString::fromStdString(file.string()), 16 << 20);
    std::string problem;
    if (bytes) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->constData());
        auto decoded = decodeWritableFolderAssignments({data, std::size_t(bytes->size())});
        if (decoded && decoded->dropped.empty()) {
            assignments_ = std::move(decoded->records);
            startSweep(true);
            return;
        }
        if (decoded) {
            // The list is filled first because keepWithout() saves it, and that save waits for the
            // sweep started here.
            assignments_ = std::move(decoded->records);
            startSweep(false);
            keepWithout(decoded->dropped);
            return;
        }
        problem = decoded.error();
    } else {
        problem = bytes.error();
    }
    // A failed read and a failed decode both end here with an empty list, which says nothing about
    // the icons in use, so the sweep is told that the records are incomplete.
    startSweep(false);
    auto aside = platform::setFileAside(file, static_cast<double>(QDateTime::currentSecsSinceEpoch()));
    if (!aside) {
        // The unreadable file is still in its place, and a save would replace the only copy of it.
        // Nothing lifts the block again while this store lives. When the file was set aside,
        // saving stays allowed and starts a new one.
        writesBlocked_ = true;
        loadProblem_ = QString("\"%1\" could not be read (%2), nor set aside; folder changes are not saved.")
                           .arg(fileName, QString::fromStdString(problem));
    } else {
        loadProblem_ =
            QString("\"%1\" could not be read (%2); it was kept as \"%3\".")
                .arg(fileName, QString::fromStdString(problem), QString::fromStdString(aside->filename().string()));
    }
    platform::log::info("folder icons: " + loadProblem_.toStdString());
}

// Records the writer refuses were left out of the list: the file as it was
// goes aside first, then the rest is written in its place.
void FolderAssignmentStore::keepWithout(const std::vector<std::size_t>& dropped)
{
    const QString which = QString::fromStdString(platform::recordPositionsText(dropped));
    auto aside = platform::setFileAside(persistenceFile(), static_cast<double>(QDateTime::currentSecsSinceEpoch()));
    if (!aside) {
        // The file in place is the only one that still holds the dropped records, so it must not
        // be overwritten by the shorter list.
        writesBlocked_ = true;
        loadProblem_ = QString("\"%1\" holds folders that cannot be saved again (%2: a text holds a NUL "
                               "character), and it could not be set aside (%3); folder changes are not saved.")
                           .arg(fileName, which, QString::fromStdString(aside.error()));
    } else {
        loadProblem_ = QString("\"%1\" held folders that cannot be saved again (%2: a text holds a NUL "
                               "character); they were left out and the file as it was kept as \"%3\".")
                           .arg(fileName, which, QString::fromStdString(aside->filename().string()));
        // A failure here loses nothing: the full file is already kept under its other name, and
        // the remaining records stay in memory for the next save to write.
        if (auto written = saveAssignments(); !written)
            loadProblem_ += QString(" The other folders could not be written back yet (%1).")
                                .arg(QString::fromStdString(written.error()));
    }
    platform::log::error("folder icons: " + loadProblem_.toStdString());
}

// Writes the whole list, not a single change. A failure is logged and returned, but the list in
// memory is left alone; undoing the change is up to the caller.
platform::Status FolderAssignmentStore::saveAssignments()
{
    // The sweep removes temporary files of ours at once in the instance
    // that holds the claim: it must be done before this write makes one.
    waitForSweep();
    if (writesBlocked_)
        return platform::Status::failure("\"" + std::string(fileName)
                                         + "\" could not be read nor set aside, so it is not replaced");
    // The list is encoded in full before the file is touched, so a record the encoder refuses
    // leaves the saved file as it was.
    auto bytes = encodeFolderAssignments(assignments_);
    platform::Status written =
        bytes ? platform::writeFileAtomically(persistenceFile(), *bytes) : platform::Status::failure(bytes.error());
    if (!written)
        platform::log::info("folder icons: cannot save " + persistenceFile().string() + ": " + written.error());
    return written;
}

// Sets the outcome of an operation, putting in front the problems of adds that failed since the
// last one. If an add left A and the operation reports B, the text becomes "A B"; a following
// operation without a problem then clears it, because A is used up here.
void FolderAssignmentStore::setOperationProblem(QString problem)
{
    if (!addProblem_.isEmpty())
        problem = problem.isEmpty() ? addProblem_ : addProblem_ + ' ' + problem;
    addProblem_.clear();
    operationProblem_ = std::move(problem);
}

FolderAssignment FolderAssignmentStore::makeFolderAssignment(const fs::path& folder)
{
    FolderAssignment record;
    record.folderPath = folder.string();
    record.folderName = folder.filename().string();
    // A path that ends in a slash has an empty last component: "/data/Docs/" gives "", while its
    // parent path "/data/Docs" gives "Docs".
    if (record.folderName.empty())
        record.folderName = folder.parent_path().filename().string();
    record.bookmarkData = platform::FolderBookmark::make(folder);
    return record;
}

// Adds a record and saves at once. A path already in the list is ignored without a signal, which
// keeps paths unique, as find() and the operations rely on the first match.
void FolderAssignmentStore::addAssignment(FolderAssignment assignment)
{
    if (find(assignment.folderPath))
        return;
    assignments_.push_back(std::move(assignment));
    if (auto saved = saveAssignments(); !saved) {
        // The name is copied out because pop_back() destroys the record it belongs to. The record
        // had to be in the list before the save, since the save writes the list; taking it off
        // again makes memory match the file.
        const std::string name = assignments_.back().folderName;
        assignments_.pop_back();
        const QString problem = QString("\"%1\" could not be added: the folder list could not be saved (%2).")
                                    .arg(QString::fromStdString(name), QString::fromStdString(saved.error()));
        // Several failed adds in a row collect their sentences, so adding a group of folders does
        // not show only the last failure.
        addProblem_ = addProblem_.isEmpty() ? problem : addProblem_ + ' ' + problem;
        operationProblem_ = addProblem_;
        emit statusTextChanged();
        return;
    }
    emit assignmentsChanged();
}

// Compares paths as text, so "/data/a" and "/data/a/" are different records. The pointer holds
// only until the list grows, shrinks or is replaced.
FolderAssignment* FolderAssignmentStore::find(const std::string& folderPath)
{
    for (auto& record : assignments_)
        if (record.folderPath == folderPath)
            return &record;
    return nullptr;
}

// Finds where each folder is now. Every path asked for gets an entry, if only the path itself, so
// callers can use at() without a check.
std::map<std::string, fs::path>
FolderAssignmentStore::resolveAssignmentBookmark(const std::vector<std::string>& folderPaths)
{
    std::map<std::string, fs::path> resolved;
    bool changed = false;
    for (const auto& path : folderPaths) {
        FolderAssignment* record = find(path);
        resolved[path] = fs::path(path);
        if (!record || !record->bookmarkData)
            continue;
        auto found = platform::FolderBookmark::resolve(*record->bookmarkData);
        if (!found)
            continue;
        resolved[path] = found->path;
        // A stale bookmark is made anew from the place found, while folderPath stays as it is
        // because it identifies the record. The new bookmark is only in memory until
        // finishOperation() saves it.
        if (found->stale) {
            record->bookmarkData = platform::FolderBookmark::make(found->path);
            changed = true;
        }
    }
    // Callers hold record pointers and indexes across this signal, so the list must not grow,
    // shrink or be reordered by a slot.
    if (changed)
        emit assignmentsChanged();
    return resolved;
}

void FolderAssignmentStore::removeOldPicture(const std::optional<fs::path>& old, const fs::path& kept)
{
    // Only a picture inside the applied icons folder may be deleted; one from elsewhere belongs to
    // the user. It also stays when the new picture has the same path. An empty kept path, as after
    // a removal, matches no old picture.
    if (!old || *old == kept || !CustomFolderIcon::isInside(*old, appliedIconsFolder()))
        return;
    std::error_code error;
    fs::remove(*old, error);
}

std::vector<FolderAssignmentStore::Change>
FolderAssignmentStore::applyIcons(const std::vector<Work>& work, const std::optional<std::string>& iconID, double scale)
{
    std::vector<Change> changes;
    std::vector<std::string> failed;
    std::vector<std::optional<fs::path>> previous;
    // First every old icon off, then every new one on: a file manager that
    // sees the folder between the two shows the plain folder, never the old
    // picture under the new name.
    for (const auto& item : work) {
        // The old icon has to be read before it is taken off. One entry is pushed per work item,
        // so previous[i] belongs to work[i] in the second loop.
        previous.push_back(CustomFolderIcon::current(item.folder));
        CustomFolderIcon::remove(item.folder, appliedIconsFolder());
    }
    for (std::size_t i = 0; i < work.size(); ++i) {
        const auto& item = work[i];
        FolderAssignment& record = assignments_[item.index];
        auto picture = FolderIconComposer::writeIcon(item.icon, appliedIconsFolder(), record.folderPath);
        CustomFolderIcon::Outcome outcome;
        if (picture)
            outcome = CustomFolderIcon::set(item.folder, *picture);
        else
            outcome.problem = picture.error();
        if (!outcome.ok()) {
            platform::log::info("folder icons: " + outcome.problem);
            failed.push_back(record.folderName);
            // The record still names the old icon: put its picture back
            // where the first pass took it off.
            putBack({item.folder, previous[i], picture ? std::optional<fs::path>(*picture) : std::nullopt});
            continue;
        }
        CustomFolderIcon::refresh(item.folder);
        // No icon ID means that only the size changes and the record keeps its icon. Both fields
        // are set only after the folder took the picture, so a folder that failed keeps a record
        // of its old icon and scale.
        if (iconID)
            record.iconID = *iconID;
        record.iconScale = scale;
        changes.push_back({item.folder, previous[i], *picture});
    }
    // Also clears the last operation's message when nothing failed. It must come before
    // finishOperation(), which adds a save failure to this text.
    setOperationProblem(failed.empty() ? QString()
                                       : QString("The icon could not be changed on: %1.").arg(namesOf(failed)));
    return changes;
}

std::vector<FolderAssignmentStore::Change> FolderAssignmentStore::removeIcons(const std::vector<Work>& work)
{
    std::vector<Change> changes;
    std::vector<std::string> failed;
    for (const auto& item : work) {
        FolderAssignment& record = assignments_[item.index];
        const auto previous = CustomFolderIcon::current(item.folder);
        std::error_code error;
        // A folder that is gone has no icon to take off, so the empty outcome stands in and its
        // record is cleared all the same.
        const bool exists = fs::is_directory(item.folder, error);
        const auto outcome =
            exists ? CustomFolderIcon::remove(item.folder, appliedIconsFolder()) : CustomFolderIcon::Outcome{};
        if (!outcome.ok()) {
            failed.push_back(record.folderName);
            continue;
        }
        CustomFolderIcon::refresh(item.folder);
        record.iconID.reset();
        record.iconScale = 1.0;
        // No picture here tells finishOperation() and putBack() that the change made no new file.
        changes.push_back({item.folder, previous, std::nullopt});
    }
    setOperationProblem(failed.empty() ? QString()
                                       : QString("The icon could not be removed from: %1.").arg(namesOf(failed)));
    return changes;
}

// The folder as it was before the operation: its old picture of ours when
// that is still there, else none of ours; the new picture goes.
void FolderAssignmentStore::putBack(const Change& change)
{
    std::error_code error;
    // The old file can still be there because old pictures are deleted only after a successful
    // save.
    const bool oldIsOurs = change.previous && CustomFolderIcon::isInside(*change.previous, appliedIconsFolder())
        && fs::exists(*change.previous, error);
    if (oldIsOurs)
        CustomFolderIcon::set(change.folder, *change.previous);
    else
        CustomFolderIcon::remove(change.folder, appliedIconsFolder());
    CustomFolderIcon::refresh(change.folder);
    // Deleted last, when the folder no longer points at it. If old and new share one path,
    // deleting it would take away the picture just put back.
    if (change.picture && change.picture != change.previous)
        fs::remove(*change.picture, error);
}

// Ends every icon operation, whether its changes are kept or undone. The caller must copy the
// records before resolving bookmarks, so that going back restores the old bookmarks too. An empty
// list of changes still saves, which keeps bookmarks that were renewed on the way.
void FolderAssignmentStore::finishOperation(const std::vector<Change>& changes, std::vector<FolderAssignment> before)
{
    std::vector<fs::path> changed;
    for (const auto& change : changes)
        changed.push_back(change.folder);
    if (auto saved = saveAssignments(); saved) {
        // Only now that the records name the new pictures may the old ones
        // go: a process killed before the save leaves them to put back.
        for (const auto& change : changes)
            removeOldPicture(change.previous, change.picture.value_or(fs::path()));
    } else {
        // Folders that failed earlier are not among the changes, as applyIcons() has already put
        // them back. If one of three failed, two are undone here and the old list covers all
        // three.
        for (const auto& change : changes)
            putBack(change);
        assignments_ = std::move(before);
        const QString failure = QString("The change could not be saved, so the folders were left as they were (%1).")
                                    .arg(QString::fromStdString(saved.error()));
        // Added to the text already set, so the names of folders that failed on their own are not
        // lost.
        operationProblem_ = operationProblem_.isEmpty() ? failure : operationProblem_ + ' ' + failure;
    }
    emit assignmentsChanged();
    // Parents dated now, so GIO monitors on them report the change too.
    std::set<fs::path> parents;
    // The set has each parent once: "/data/a" and "/data/b" lead to one refresh of "/data".
    for (const auto& folder : changed)
        parents.insert(folder.parent_path());
    for (const auto& parent : parents)
        CustomFolderIcon::refresh(parent);
    CustomFolderIcon::notifyFileManagers(changed);
    emit statusTextChanged();
}

void FolderAssignmentStore::assignIcon(const std::string& iconID, const std::vector<std::string>& folderPaths,
                                       const QImage& image, double scale)
{
    // Checked before anything is touched. The value returned, not the one passed in, is both drawn
    // and recorded, so the record tells the scale really used.
    const auto drawn = FolderIconComposer::drawnScale(scale);
    if (!drawn) {
        setOperationProblem("The icon size is not a number; nothing was changed.");
        emit statusTextChanged();
        return;
    }
    // The sweep may itself put folders back to what the older records say, so it must be over
    // before folders are changed here.
    waitForSweep();
    const QImage icon = FolderIconComposer::compose(image, *drawn);
    auto before = assignments_;
    const auto resolved = resolveAssignmentBookmark(folderPaths);
    std::vector<Work> work;
    for (const auto& path : folderPaths) {
        // A path without a record is skipped; assigning never creates a record, so the folder must
        // have been added before.
        for (std::size_t i = 0; i < assignments_.size(); ++i) {
            if (assignments_[i].folderPath == path) {
                work.push_back({i, resolved.at(path), icon});
                break;
            }
        }
    }
    finishOperation(applyIcons(work, iconID, *drawn), std::move(before));
}

void FolderAssignmentStore::updateAssignmentScale(const std::string& folderPath, const QImage& image, double scale)
{
    FolderAssignment* record = find(folderPath);
    if (!record)
        return;
    const auto drawn = FolderIconComposer::drawnScale(scale);
    if (!drawn) {
        setOperationProblem("The icon size is not a number; nothing was changed.");
        emit statusTextChanged();
        return;
    }
    waitForSweep();
    auto before = assignments_;
    const auto resolved = resolveAssignmentBookmark({folderPath});
    // Resolving bookmarks changes records in place without moving them, so the pointer from find()
    // still gives the index.
    const auto index = static_cast<std::size_t>(record - assignments_.data());
    finishOperation(applyIcons({{index, resolved.at(folderPath), FolderIconComposer::compose(image, *drawn)}},
                               std::nullopt, *drawn),
                    std::move(before));
}

void FolderAssignmentStore::resetAssignment(const std::string& folderPath)
{
    FolderAssignment* record = find(folderPath);
    if (!record)
        return;
    waitForSweep();
    auto before = assignments_;
    const auto resolved = resolveAssignmentBookmark({folderPath});
    const auto index = static_cast<std::size_t>(record - assignments_.data());
    // The image is left empty because removeIcons() uses only the index and the folder.
    finishOperation(removeIcons({{index, resolved.at(folderPath), {}}}), std::move(before));
}

// Takes the icon off every folder in one operation with one save. The records themselves stay in
// the list.
void FolderAssignmentStore::clearAllAssignments()
{
    waitForSweep();
    auto before = assignments_;
    std::vector<std::string> paths;
    for (const auto& record : assignments_)
        paths.push_back(record.folderPath);
    const auto resolved = resolveAssignmentBookmark(paths);
    std::vector<Work> work;
    for (std::size_t i = 0; i < assignments_.size(); ++i)
        work.push_back({i, resolved.at(assignments_[i].folderPath), {}});
    finishOperation(removeIcons(work), std::move(before));
}

void FolderAssignmentStore::resetAllSizes(const QHash<QString, QImage>& images)
{
    waitForSweep();
    auto before = assignments_;
    std::vector<std::string> paths;
    for (const auto& record : assignments_)
        paths.push_back(record.folderPath);
    const auto resolved = resolveAssignmentBookmark(paths);
    std::vector<Work> work;
    for (std::size_t i = 0; i < assignments_.size(); ++i) {
        const auto& record = assignments_[i];
        if (!record.iconID)
            continue;
        // An icon without a picture in the hash gives a null image; its folder is skipped and
        // keeps both its icon and its recorded scale.
        const QImage image = images.value(QString::fromStdString(*record.iconID));
        if (image.isNull())
            continue;
        // Drawn for each record, since each may carry a different icon, unlike in assignIcon(),
        // where one drawing serves all folders.
        work.push_back({i, resolved.at(record.folderPath), FolderIconComposer::compose(image, 1.0)});
    }
    finishOperation(applyIcons(work, std::nullopt, 1.0), std::move(before));
}

} // namespace halcyonite
