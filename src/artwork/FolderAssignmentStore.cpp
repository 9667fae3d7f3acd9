#include "artwork/FolderAssignmentStore.h"

#include "artwork/FolderAssignmentCoding.h"
#include "artwork/FolderIconComposer.h"
#include "platform/AtomicFile.h"
#include "platform/CustomFolderIcon.h"
#include "platform/FolderBookmark.h"
#include "platform/ImageFileGuard.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SetAsideName.h"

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
    : QObject(parent), directory_(std::move(directory))
{
    load();
}

fs::path FolderAssignmentStore::appliedIconsFolder() const
{
    return directory_ / FolderIconComposer::folderName;
}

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
    if (fs::symlink_status(file, error).type() == fs::file_type::not_found)
        return;
    auto bytes = platform::ImageFileGuard::readBytes(QString::fromStdString(file.string()), 16 << 20);
    std::string problem;
    if (bytes) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->constData());
        auto decoded = decodeFolderAssignments({data, std::size_t(bytes->size())});
        if (decoded) {
            assignments_ = std::move(*decoded);
            return;
        }
        problem = decoded.error();
    } else {
        problem = bytes.error();
    }
    const fs::path aside = platform::setAsideName(file);
    fs::rename(file, aside, error);
    if (error) {
        writesBlocked_ = true;
        loadProblem_ = QString("\"%1\" could not be read (%2), nor set aside; folder changes are not saved.")
                           .arg(fileName, QString::fromStdString(problem));
    } else {
        loadProblem_ = QString("\"%1\" could not be read (%2); it was kept as \"%3\".")
                           .arg(fileName, QString::fromStdString(problem),
                                QString::fromStdString(aside.filename().string()));
    }
    platform::log::info("folder icons: " + loadProblem_.toStdString());
}

void FolderAssignmentStore::saveAssignments()
{
    if (writesBlocked_)
        return;
    auto bytes = encodeFolderAssignments(assignments_);
    platform::Status written = bytes ? platform::writeFileAtomically(persistenceFile(), *bytes)
                                     : platform::Status::failure(bytes.error());
    if (!written)
        platform::log::info("folder icons: cannot save " + persistenceFile().string() + ": " + written.error());
}

FolderAssignment FolderAssignmentStore::makeFolderAssignment(const fs::path& folder)
{
    FolderAssignment record;
    record.folderPath = folder.string();
    record.folderName = folder.filename().string();
    if (record.folderName.empty())
        record.folderName = folder.parent_path().filename().string();
    record.bookmarkData = platform::FolderBookmark::make(folder);
    return record;
}

void FolderAssignmentStore::addAssignment(FolderAssignment assignment)
{
    if (find(assignment.folderPath))
        return;
    assignments_.push_back(std::move(assignment));
    emit assignmentsChanged();
    saveAssignments();
}

FolderAssignment* FolderAssignmentStore::find(const std::string& folderPath)
{
    for (auto& record : assignments_)
        if (record.folderPath == folderPath)
            return &record;
    return nullptr;
}

std::map<std::string, fs::path> FolderAssignmentStore::resolveAssignmentBookmark(const std::vector<std::string>& folderPaths)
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
        if (found->stale) {
            record->bookmarkData = platform::FolderBookmark::make(found->path);
            changed = true;
        }
    }
    if (changed)
        emit assignmentsChanged();
    return resolved;
}

void FolderAssignmentStore::removeOldPicture(const std::optional<fs::path>& old, const fs::path& kept)
{
    if (!old || *old == kept || !CustomFolderIcon::isInside(*old, appliedIconsFolder()))
        return;
    std::error_code error;
    fs::remove(*old, error);
}

std::vector<fs::path> FolderAssignmentStore::applyIcons(const std::vector<Work>& work,
                                                        const std::optional<std::string>& iconID, double scale)
{
    std::vector<fs::path> changed;
    std::vector<std::string> failed;
    std::vector<std::optional<fs::path>> previous;
    // First every old icon off, then every new one on: a file manager that
    // sees the folder between the two shows the plain folder, never the old
    // picture under the new name.
    for (const auto& item : work) {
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
            if (picture) {
                std::error_code error;
                fs::remove(*picture, error);
            }
            // The record still names the old icon: put its picture back
            // where the first pass took it off.
            std::error_code error;
            if (previous[i] && CustomFolderIcon::isInside(*previous[i], appliedIconsFolder())
                && fs::exists(*previous[i], error))
                CustomFolderIcon::set(item.folder, *previous[i]);
            continue;
        }
        CustomFolderIcon::refresh(item.folder);
        removeOldPicture(previous[i], *picture);
        if (iconID)
            record.iconID = *iconID;
        record.iconScale = scale;
        changed.push_back(item.folder);
    }
    emit assignmentsChanged();
    operationProblem_ = failed.empty() ? QString()
                                       : QString("The icon could not be changed on: %1.").arg(namesOf(failed));
    return changed;
}

std::vector<fs::path> FolderAssignmentStore::removeIcons(const std::vector<Work>& work)
{
    std::vector<fs::path> changed;
    std::vector<std::string> failed;
    for (const auto& item : work) {
        FolderAssignment& record = assignments_[item.index];
        const auto previous = CustomFolderIcon::current(item.folder);
        std::error_code error;
        const bool exists = fs::is_directory(item.folder, error);
        const auto outcome = exists ? CustomFolderIcon::remove(item.folder, appliedIconsFolder())
                                    : CustomFolderIcon::Outcome{};
        if (!outcome.ok()) {
            failed.push_back(record.folderName);
            continue;
        }
        CustomFolderIcon::refresh(item.folder);
        removeOldPicture(previous, {});
        record.iconID.reset();
        record.iconScale = 1.0;
        changed.push_back(item.folder);
    }
    emit assignmentsChanged();
    operationProblem_ = failed.empty() ? QString()
                                       : QString("The icon could not be removed from: %1.").arg(namesOf(failed));
    return changed;
}

void FolderAssignmentStore::finishOperation(const std::vector<fs::path>& changed)
{
    saveAssignments();
    // Parents dated now, so GIO monitors on them report the change too.
    std::set<fs::path> parents;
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
    const auto drawn = FolderIconComposer::drawnScale(scale);
    if (!drawn) {
        operationProblem_ = "The icon size is not a number; nothing was changed.";
        emit statusTextChanged();
        return;
    }
    const QImage icon = FolderIconComposer::compose(image, *drawn);
    const auto resolved = resolveAssignmentBookmark(folderPaths);
    std::vector<Work> work;
    for (const auto& path : folderPaths) {
        for (std::size_t i = 0; i < assignments_.size(); ++i) {
            if (assignments_[i].folderPath == path) {
                work.push_back({i, resolved.at(path), icon});
                break;
            }
        }
    }
    finishOperation(applyIcons(work, iconID, *drawn));
}

void FolderAssignmentStore::updateAssignmentScale(const std::string& folderPath, const QImage& image, double scale)
{
    FolderAssignment* record = find(folderPath);
    if (!record)
        return;
    const auto drawn = FolderIconComposer::drawnScale(scale);
    if (!drawn) {
        operationProblem_ = "The icon size is not a number; nothing was changed.";
        emit statusTextChanged();
        return;
    }
    const auto resolved = resolveAssignmentBookmark({folderPath});
    const auto index = static_cast<std::size_t>(record - assignments_.data());
    finishOperation(applyIcons({{index, resolved.at(folderPath), FolderIconComposer::compose(image, *drawn)}},
                               std::nullopt, *drawn));
}

void FolderAssignmentStore::resetAssignment(const std::string& folderPath)
{
    FolderAssignment* record = find(folderPath);
    if (!record)
        return;
    const auto resolved = resolveAssignmentBookmark({folderPath});
    const auto index = static_cast<std::size_t>(record - assignments_.data());
    finishOperation(removeIcons({{index, resolved.at(folderPath), {}}}));
}

void FolderAssignmentStore::clearAllAssignments()
{
    std::vector<std::string> paths;
    for (const auto& record : assignments_)
        paths.push_back(record.folderPath);
    const auto resolved = resolveAssignmentBookmark(paths);
    std::vector<Work> work;
    for (std::size_t i = 0; i < assignments_.size(); ++i)
        work.push_back({i, resolved.at(assignments_[i].folderPath), {}});
    finishOperation(removeIcons(work));
}

void FolderAssignmentStore::resetAllSizes(const QHash<QString, QImage>& images)
{
    std::vector<std::string> paths;
    for (const auto& record : assignments_)
        paths.push_back(record.folderPath);
    const auto resolved = resolveAssignmentBookmark(paths);
    std::vector<Work> work;
    for (std::size_t i = 0; i < assignments_.size(); ++i) {
        const auto& record = assignments_[i];
        if (!record.iconID)
            continue;
        const QImage image = images.value(QString::fromStdString(*record.iconID));
        if (image.isNull())
            continue;
        work.push_back({i, resolved.at(record.folderPath), FolderIconComposer::compose(image, 1.0)});
    }
    finishOperation(applyIcons(work, std::nullopt, 1.0));
}

} // namespace halcyonite
