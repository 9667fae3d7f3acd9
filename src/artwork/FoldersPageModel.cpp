/*
 * Builds the folders page's lists afresh on each read from the settings text, the icon catalogue,
 * the picture manager and the assignment store, and sends the user's actions back to them. The
 * model itself keeps only page state: a picture revision, the open groups and the two Clear All
 * flags. Signals from the manager and the store are passed on as the page's own, which makes QML
 * read the lists again. The services are copied when a model is constructed, so they must be
 * installed before that, and each of them may be absent.
 */
#include "artwork/FoldersPageModel.h"

#include "artwork/FolderAssignmentStore.h"
#include "artwork/FolderIcon.h"
#include "artwork/FolderIconManager.h"
#include "platform/CustomFolderIcon.h"
#include "platform/SettingsFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace halcyonite {

namespace {

// A function-local static is built on first use, so installing does not depend on the order in
// which globals of different files are initialised.
FolderIconServices& services()
{
    static FolderIconServices installed;
    return installed;
}

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::string utf8(const QString& s)
{
    return s.toStdString();
}

// Each category's symbol, on its chip and over its section.
std::string_view symbolOf(FolderIconCategory category)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // a category added without a symbol.
    switch (category) {
    case FolderIconCategory::ancientClassical: return "building.columns";
    case FolderIconCategory::textileWeave: return "square.grid.3x3.topleft.filled";
    case FolderIconCategory::botanicalPrint: return "leaf";
    case FolderIconCategory::watercolorPaint: return "paintbrush";
    case FolderIconCategory::stoneSurface: return "square.stack.3d.up";
    case FolderIconCategory::geometricModern: return "triangle.fill";
    }
    return {};
}

std::string joined(const std::set<FolderIconCategory>& categories)
{
    std::string raw;
    // Follows the order of allCases, so the same set gives the same text whatever order the chips
    // were clicked in.
    for (FolderIconCategory c : allCases<FolderIconCategory>()) {
        if (!categories.count(c))
            continue;
        if (!raw.empty())
            raw += ',';
        raw += rawValue(c);
    }
    return raw;
}

bool isApplied(const FolderAssignment& a)
{
    return a.iconID.has_value();
}

// The picture a file manager shows on the folder now, as a file URL: the
// icon at the size it was drawn, or one set by another program; empty when
// the folder has none a file manager would show.
QString currentIconUrl(const std::string& folderPath)
{
    const auto picture = platform::CustomFolderIcon::current(folderPath);
    // With an error code, a path that cannot be examined counts as no picture instead of throwing
    // out of a property read.
    std::error_code error;
    if (!picture || !std::filesystem::is_regular_file(*picture, error))
        return {};
    return QUrl::fromLocalFile(QString::fromStdString(picture->string())).toString();
}

} // namespace

void FolderIconServices::install(FolderIconServices installed)
{
    // Replaces the shared set only; a model made earlier keeps the copy its constructor took.
    services() = installed;
}

const FolderIconServices& FolderIconServices::installed()
{
    return services();
}

FoldersPageModel::FoldersPageModel(QObject* parent) : QObject(parent), services_(FolderIconServices::installed())
{
    if (services_.manager) {
        connect(services_.manager, &FolderIconManager::imagesChanged, this, [this] {
            // Raised before the signal, so a binding that reads imagesRevision in answer to it
            // sees the new number.
            ++imagesRevision_;
            emit imagesChanged();
            // The applied groups carry image URLs as thumbnails, so they too are out of date once
            // a picture arrives or goes.
            emit appliedChanged();
        });
        // A card that stops (or starts again) waiting redraws as a picture's
        // arrival makes it.
        connect(services_.manager, &FolderIconManager::failuresChanged, this, [this] {
            ++imagesRevision_;
            emit imagesChanged();
        });
    }
    if (services_.assignments) {
        connect(services_.assignments, &FolderAssignmentStore::assignmentsChanged, this,
                &FoldersPageModel::appliedChanged);
        connect(services_.assignments, &FolderAssignmentStore::statusTextChanged, this,
                &FoldersPageModel::statusTextChanged);
    }
}

QString FoldersPageModel::statusText() const
{
    return services_.assignments ? services_.assignments->statusText() : QString();
}

std::set<FolderIconCategory> FoldersPageModel::hiddenCategories(std::string_view raw)
{
    std::set<FolderIconCategory> hidden;
    std::size_t start = 0;
    // The "<=" lets the piece after the last comma be read, and an empty text as one empty piece.
    // With "A,B" the comma is at 1 and start becomes 2; the next find() fails, min() caps the
    // result at size 3, and start becomes 4, which ends the loop.
    while (start <= raw.size()) {
        const std::size_t comma = std::min(raw.find(',', start), raw.size());
        if (const auto c = parseEnum<FolderIconCategory>(raw.substr(start, comma - start)))
            hidden.insert(*c);
        start = comma + 1;
    }
    return hidden;
}

std::string FoldersPageModel::toggledCategory(std::string_view raw, FolderIconCategory category)
{
    std::set<FolderIconCategory> hidden = hiddenCategories(raw);
    // erase() returns how many entries it removed: 1 means the category was hidden and is now
    // shown, 0 means it was shown and is to be hidden.
    if (!hidden.erase(category))
        hidden.insert(category);
    return joined(hidden);
}

// Shows everything if anything is hidden, and hides everything only from a fully shown page. With
// one category hidden, the first call returns an empty text and the next, given that text, returns
// every title. A text without a valid title counts as nothing hidden.
std::string FoldersPageModel::toggledAll(std::string_view raw)
{
    if (!hiddenCategories(raw).empty())
        return {};
    const auto all = allCases<FolderIconCategory>();
    return joined(std::set<FolderIconCategory>(all.begin(), all.end()));
}

QString FoldersPageModel::percentText(double scale)
{
    // Truncation keeps a size just under full from reading as full: 0.999 gives 99.9 and shows
    // "99%".
    return QString::number(static_cast<long long>(std::trunc(scale * 100))) + QLatin1Char('%');
}

std::string FoldersPageModel::hiddenRaw() const
{
    if (!services_.defaults)
        return {};
    // An absent key and absent settings both read as the empty text, which hides nothing.
    return services_.defaults->stringValue(hiddenCategoriesKey).value_or(std::string());
}

void FoldersPageModel::setHiddenRaw(const std::string& raw)
{
    if (services_.defaults)
        services_.defaults->setString(hiddenCategoriesKey, raw);
    // The lists are rebuilt from the stored text, so the write has to come before this signal.
    emit categoriesChanged();
}

QList<FolderCategoryEntry> FoldersPageModel::categories() const
{
    const auto hidden = hiddenCategories(hiddenRaw());
    QList<FolderCategoryEntry> list;
    // Hidden categories stay in this list, flagged, so that their chips can bring them back;
    // sections() leaves them out.
    for (FolderIconCategory c : allCases<FolderIconCategory>())
        list.append({.title = text(rawValue(c)), .symbol = text(symbolOf(c)), .hidden = bool(hidden.count(c))});
    return list;
}

QList<FolderCatalogSection> FoldersPageModel::sections() const
{
    const auto hidden = hiddenCategories(hiddenRaw());
    QList<FolderCatalogSection> list;
    for (FolderIconCategory c : allCases<FolderIconCategory>()) {
        if (hidden.count(c))
            continue;
        FolderCatalogSection section{.title = text(rawValue(c)), .symbol = text(symbolOf(c)), .icons = {}};
        for (const FolderIcon& icon : FolderIcon::icons(c))
            section.icons.append({.id = text(icon.id), .name = text(icon.displayName)});
        list.append(std::move(section));
    }
    return list;
}

bool FoldersPageModel::anyHidden() const
{
    return !hiddenCategories(hiddenRaw()).empty();
}

void FoldersPageModel::toggleCategory(const QString& title)
{
    // The titles handed out by categories() are the enum's raw values, so they parse back here;
    // other text is ignored.
    if (const auto c = parseEnum<FolderIconCategory>(utf8(title)))
        setHiddenRaw(toggledCategory(hiddenRaw(), *c));
}

void FoldersPageModel::toggleAllCategories()
{
    setHiddenRaw(toggledAll(hiddenRaw()));
}

void FoldersPageModel::startLoadingPass()
{
    if (services_.manager)
        services_.manager->startLoadingPass();
}

QString FoldersPageModel::imageUrl(const QString& iconId) const
{
    return services_.manager ? services_.manager->imageUrl(iconId) : QString();
}

bool FoldersPageModel::canApply(const QString& iconId) const
{
    // Asks for the picture itself rather than the state of its download, because applyIcon() has
    // to hand the image to the store.
    return services_.manager && services_.manager->images().contains(iconId);
}

bool FoldersPageModel::installedServerMissing()
{
    // Reads the shared services, not a model's copy, so it can be asked without a page.
    const FolderIconManager* manager = FolderIconServices::installed().manager;
    return !manager || !manager->downloadsEnabled();
}

bool FoldersPageModel::downloadServerMissing() const
{
    return !services_.manager || !services_.manager->downloadsEnabled();
}

QString FoldersPageModel::downloadServerNotice() const
{
    return downloadServerMissing() ? DownloadServer::notSetNotice() : QString();
}

bool FoldersPageModel::downloadFailed(const QString& iconId) const
{
    // A picture that is here wins over a failed download: an icon whose refresh failed can still
    // be applied and is not reported as failed.
    return !canApply(iconId) && services_.manager && services_.manager->hasFailed(iconId);
}

bool FoldersPageModel::isWaiting(const QString& iconId) const
{
    return !canApply(iconId) && !downloadServerMissing() && !downloadFailed(iconId);
}

QString FoldersPageModel::downloadFailureText(const QString& iconId) const
{
    return downloadFailed(iconId) ? QStringLiteral("Couldn't download this icon.") : QString();
}

void FoldersPageModel::retryDownloads()
{
    if (services_.manager)
        services_.manager->retryFailed();
}

QString FoldersPageModel::applyUnavailableReason(const QString& iconId) const
{
    if (canApply(iconId))
        return {};
    // Checked before the failed download, so the missing server is the reason given when both
    // hold. A picture still on its way falls through to the empty text.
    if (downloadServerMissing())
        return DownloadServer::notSetReason();
    return downloadFailed(iconId) ? QStringLiteral("The icon could not be downloaded") : QString();
}

bool FoldersPageModel::applyIcon(const QString& iconId, const QList<QUrl>& folders)
{
    // canApply() also establishes that the manager is set, which the next line relies on.
    if (!canApply(iconId) || !services_.assignments || folders.isEmpty())
        return false;
    const QImage image = services_.manager->image(iconId);
    FolderAssignmentStore& store = *services_.assignments;
    std::vector<std::string> paths;
    for (const QUrl& folder : folders) {
        if (!folder.isLocalFile())
            continue;
        const std::string path = utf8(folder.toLocalFile());
        paths.push_back(path);
        // Looked up again for each folder, since the turn before may have added a record. Paths
        // are compared as exact text.
        const auto& known = store.assignments();
        if (std::none_of(known.begin(), known.end(), [&](const FolderAssignment& a) { return a.folderPath == path; }))
            store.addAssignment(FolderAssignmentStore::makeFolderAssignment(path));
    }
    // Happens when none of the chosen URLs was a local one.
    if (paths.empty())
        return false;
    store.assignIcon(utf8(iconId), paths, image, 1.0);
    // True means the store was asked to apply the icon; a change it could not make is reported
    // through statusText().
    return true;
}

bool FoldersPageModel::chooseFoldersAndApply(const QString& iconId)
{
    // Calling an empty std::function throws, so a missing chooser is ruled out here, along with a
    // missing picture, before any dialog opens.
    if (!canApply(iconId) || !services_.chooseFolders)
        return false;
    const auto icon = FolderIcon::icon(utf8(iconId));
    const QString name = icon ? text(icon->displayName) : iconId;
    const QList<QUrl> folders = services_.chooseFolders(QStringLiteral("Select folders to apply \"%1\"").arg(name),
                                                        QStringLiteral("Apply Icon"));
    // A cancelled dialog gives an empty list, which applyIcon() turns down. It also checks the
    // picture again, which matters if the cache was cleared while the dialog was open.
    return applyIcon(iconId, folders);
}

QList<AppliedIconGroup> FoldersPageModel::appliedGroups() const
{
    if (!services_.assignments)
        return {};
    // By icon id in code-point order, each group in the store's order.
    std::map<std::string, std::vector<const FolderAssignment*>> groups;
    // The groups hold pointers into the store's own list, so nothing in this function may change
    // the store before the rows are built.
    for (const FolderAssignment& a : services_.assignments->assignments())
        if (isApplied(a))
            groups[*a.iconID].push_back(&a);
    QList<AppliedIconGroup> list;
    for (const auto& [id, records] : groups) {
        const QString iconId = text(id);
        const auto icon = FolderIcon::icon(id);
        const auto n = records.size();
        // An id the catalogue does not have is shown as its own name. The count reads "1 folder"
        // for one record and "3 folders" for three.
        AppliedIconGroup group{.iconId = iconId,
                               .name = icon ? text(icon->displayName) : iconId,
                               .count = QStringLiteral("%1 folder%2").arg(n).arg(n == 1 ? "" : "s"),
                               .thumbnail = imageUrl(iconId),
                               .rows = {}};
        for (const FolderAssignment* a : records) {
            std::error_code error;
            // A path that cannot be examined counts as missing. Its row stays in the group, marked
            // as missing and without an icon.
            const bool exists = std::filesystem::exists(a->folderPath, error);
            group.rows.append({.path = text(a->folderPath),
                               .name = text(a->folderName),
                               .missing = !exists,
                               .icon = exists ? currentIconUrl(a->folderPath) : QString(),
                               .scale = a->iconScale});
        }
        list.append(std::move(group));
    }
    return list;
}

bool FoldersPageModel::hasApplied() const
{
    if (!services_.assignments)
        return false;
    const auto& all = services_.assignments->assignments();
    return std::any_of(all.begin(), all.end(), isApplied);
}

double FoldersPageModel::resizeAllScale() const
{
    if (!services_.assignments)
        return 1.0;
    double sum = 0;
    int n = 0;
    for (const FolderAssignment& a : services_.assignments->assignments())
        if (isApplied(a)) {
            sum += a.iconScale;
            ++n;
        }
    // The divisor is at least 1, which avoids dividing by zero when no folder has an icon. Sizes
    // 0.8 and 1.0 give 1.8 / 2 = 0.9.
    return sum / std::max(n, 1);
}

QStringList FoldersPageModel::expandedGroups() const
{
    QStringList ids(expanded_.begin(), expanded_.end());
    // A QSet has no dependable order; sorting gives the same list for the same open groups.
    ids.sort();
    return ids;
}

void FoldersPageModel::toggleGroup(const QString& iconId)
{
    // remove() tells whether the id was there, so one call closes an open group or finds that it
    // has to be opened.
    if (!expanded_.remove(iconId))
        expanded_.insert(iconId);
    emit expandedChanged();
}

void FoldersPageModel::resetGroup(const QString& iconId)
{
    if (!services_.assignments)
        return;
    // The paths are copied out first because a reset may change the store's list, and changing it
    // inside the loop over it could leave the iterator dangling.
    std::vector<std::string> paths;
    for (const FolderAssignment& a : services_.assignments->assignments())
        if (a.iconID && *a.iconID == utf8(iconId))
            paths.push_back(a.folderPath);
    for (const std::string& path : paths)
        services_.assignments->resetAssignment(path);
}

void FoldersPageModel::resetFolder(const QString& folderPath)
{
    if (services_.assignments)
        services_.assignments->resetAssignment(utf8(folderPath));
}

void FoldersPageModel::commitScale(const QString& folderPath, double scale)
{
    if (!services_.assignments || !services_.manager)
        return;
    const std::string path = utf8(folderPath);
    for (const FolderAssignment& a : services_.assignments->assignments()) {
        if (a.folderPath != path || !a.iconID)
            continue;
        const QString id = text(*a.iconID);
        if (services_.manager->images().contains(id))
            services_.assignments->updateAssignmentScale(path, services_.manager->image(id), scale);
        // Stops at the first match, as the update may have changed the list this loop walks, and
        // going on could use a dead iterator.
        return;
    }
}

void FoldersPageModel::resizeAll(double scale)
{
    if (!services_.assignments || !services_.manager)
        return;
    // The store changes its list as it goes: walk a copy of what was drawn.
    const std::vector<FolderAssignment> drawn = services_.assignments->assignments();
    for (const FolderAssignment& a : drawn) {
        if (!a.iconID)
            continue;
        const QString id = text(*a.iconID);
        // A folder whose picture is not loaded keeps its size while the others are resized.
        if (services_.manager->images().contains(id))
            services_.assignments->updateAssignmentScale(a.folderPath, services_.manager->image(id), scale);
    }
}

void FoldersPageModel::resetAllSizes()
{
    if (services_.assignments && services_.manager)
        services_.assignments->resetAllSizes(services_.manager->images());
}

bool FoldersPageModel::clearAllConfirmationEnabled() const
{
    // Missing settings count as "ask", so clearing goes ahead unasked only when a stored false is
    // read.
    return !services_.defaults || services_.defaults->boolValue(clearAllConfirmationKey).value_or(true);
}

void FoldersPageModel::setClearAllDontAskAgain(bool on)
{
    // An unchanged value raises no signal, so a control bound both ways does not set off another
    // round.
    if (dontAskAgain_ == on)
        return;
    dontAskAgain_ = on;
    emit clearAllChanged();
}

void FoldersPageModel::clearAllTapped()
{
    if (clearAllConfirmationEnabled()) {
        // cancelClearAll() leaves this flag as it was, so it is reset each time the question
        // opens; otherwise a tick from a cancelled round would still count.
        dontAskAgain_ = false;
        showClearAll_ = true;
        emit clearAllChanged();
        return;
    }
    if (services_.assignments)
        services_.assignments->clearAllAssignments();
}

void FoldersPageModel::confirmClearAll()
{
    // The choice is stored only on confirming, so ticking the box and then cancelling changes no
    // setting. Once false is stored, clearAllTapped() clears at once, and no method of this model
    // sets it back to true.
    if (dontAskAgain_ && services_.defaults)
        services_.defaults->setBool(clearAllConfirmationKey, false);
    if (services_.assignments)
        services_.assignments->clearAllAssignments();
    showClearAll_ = false;
    emit clearAllChanged();
}

void FoldersPageModel::cancelClearAll()
{
    showClearAll_ = false;
    emit clearAllChanged();
}

} // namespace halcyonite
