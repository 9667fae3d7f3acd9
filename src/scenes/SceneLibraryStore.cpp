/*
 * Keeps the user's scenes in step between memory and disk while they are saved, renamed, deleted,
 * imported, exported or seeded from the starters. After loading, each change to the list builds a
 * full copy, hands it to commit, and becomes the current list only once the library file is
 * written. Preview pictures are written before that commit and removed again when it fails; a
 * deletion removes its picture afterwards. Loading must come first, since it sets writeRefusal_,
 * which makes commit refuse when the existing file must not be replaced.
 */
#include "scenes/SceneLibraryStore.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "scenes/PreviewFileName.h"
#include "scenes/SceneExchangeFile.h"
#include "scenes/SceneImportStaging.h"
#include "scenes/SceneLibraryLeftovers.h"
#include "scenes/SceneOrdering.h"
#include "scenes/ScenePreviewImages.h"
#include "scenes/SceneRecordCoding.h"
#include "scenes/WholeFileReader.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <set>
#include <system_error>

namespace halcyonite {

namespace fs = std::filesystem;
using platform::Expected;
using platform::Status;

namespace {

SceneTime systemNow()
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch());
    return SceneTime::fromUnixTime(static_cast<double>(sinceEpoch.count()) / 1e6);
}

QString quoted(const fs::path& path)
{
    return QStringLiteral("\"%1\"").arg(QString::fromStdString(path.filename().string()));
}

} // namespace

SceneLibraryStore::SceneLibraryStore(QObject* parent) : SceneLibraryStore(Options{}, parent) {}

SceneLibraryStore::SceneLibraryStore(Options options, QObject* parent)
    : QObject(parent),
      location_(options.libraryDirectory.empty() ? SceneLibraryLocation::standard()
                                                 : SceneLibraryLocation{options.libraryDirectory}),
      starters_(options.starterResourceRoot),
      clock_(options.clock ? std::move(options.clock) : Clock(systemNow))
{
    // Starters are compared with the loaded names, so loading has to finish first. Nothing can be
    // connected to this object yet, so signals emitted from here reach no listener.
    loadScenes();
    seedStarterScenes();
}

SceneTime SceneLibraryStore::now() const
{
    return clock_();
}

void SceneLibraryStore::clearStatusText()
{
    setStatusText({});
}

void SceneLibraryStore::setStatusText(QString text)
{
    statusText_ = std::move(text);
    emit statusTextChanged();
}

std::optional<fs::path> SceneLibraryStore::previewPath(const SceneRecord& record) const
{
    auto name = plainFileNameOrNone(record.previewFileName);
    if (!name)
        return std::nullopt;
    return location_.previewsDirectory() / *name;
}

// ---- loading and writing -------------------------------------------------

void SceneLibraryStore::loadScenes()
{
    SceneLibraryLeftovers leftovers = removeStaleTemporaryFiles(location_);
    SceneLibraryLoad load = loadSceneLibrary(location_, now());
    // Only a list read whole proves a picture unused. After a set-aside the list is empty and
    // every preview would look orphaned, and after a repair the kept file still names the pictures
    // of the dropped records.
    if (load.outcome == SceneLibraryLoad::Outcome::loaded)
        leftovers.orphanPreviews = removeOrphanPreviews(location_, load.scenes);
    if (leftovers.temporaryFiles + leftovers.orphanPreviews > 0)
        platform::log::info(platform::log::withProductPrefix(
            "scene library: removed " + std::to_string(leftovers.temporaryFiles) + " temporary files and "
            + std::to_string(leftovers.orphanPreviews) + " previews no scene names, left by an interrupted save"));
    scenes_ = std::move(load.scenes);
    if (load.mayReplaceFile())
        writeRefusal_.reset();
    else if (load.outcome == SceneLibraryLoad::Outcome::noFolders)
        writeRefusal_ = "The scene library folder could not be set up: " + load.problem;
    else
        writeRefusal_ = "The scene library file could not be read, so it is not replaced: " + load.problem;
    reportLoad(load);
    emit scenesChanged();
}

void SceneLibraryStore::reportLoad(const SceneLibraryLoad& load)
{
    using Outcome = SceneLibraryLoad::Outcome;
    if (load.problem.empty())
        return;
    platform::log::error(platform::log::withProductPrefix("scene library: " + load.problem));
    const QString folder = libraryDirectoryText();
    switch (load.outcome) {
    case Outcome::setAside:
        // Both places are filled by one arg call, so a file or folder name that itself holds %1 or
        // %2 is not filled in again.
        setStatusText(QStringLiteral("Your scene library could not be read. It was kept as %1 in %2, "
                                     "and a new library was started.")
                          .arg(quoted(load.setAsidePath), folder));
        break;
    case Outcome::repaired: {
        const std::size_t count = load.dropped.size();
        const QString which = count == 1 ? QStringLiteral("1 scene of your library held a character that cannot be "
                                                          "saved and was left out.")
                                         : QStringLiteral("%1 scenes of your library held a character that cannot "
                                                          "be saved and were left out.")
                                               .arg(count);
        setStatusText(
            which
            + QStringLiteral(" The library as it was is kept as %1 in %2.").arg(quoted(load.setAsidePath), folder));
        break;
    }
    case Outcome::unreadableInPlace:
        setStatusText(QStringLiteral("Your scene library could not be read and was left as it is in %1. "
                                     "Scenes cannot be saved until it is moved away.")
                          .arg(folder));
        break;
    case Outcome::noFile:
    case Outcome::loaded:
    case Outcome::noFolders: break;
    }
}

Status SceneLibraryStore::persistScenes()
{
    if (writeRefusal_)
        return Status::failure(*writeRefusal_);
    if (auto folders = ensureLibraryDirectories(); !folders)
        return folders;
    return writeSceneLibrary(location_, scenes_);
}

// Takes the whole next list and writes it before it replaces scenes_. On any failure scenes_ keeps
// the old list and no signal is sent, so callers only have to undo their own preview files. On
// success, references and iterators into the old scenes_ are no longer valid.
Status SceneLibraryStore::commit(std::vector<SceneRecord> next)
{
    if (writeRefusal_)
        return Status::failure(*writeRefusal_);
    if (auto folders = ensureLibraryDirectories(); !folders)
        return folders;
    if (auto written = writeSceneLibrary(location_, next); !written)
        return written;
    scenes_ = std::move(next);
    emit scenesChanged();
    return {};
}

Status SceneLibraryStore::writePreview(const std::string& fileName, std::span<const std::uint8_t> bytes) const
{
    return platform::writeFileAtomically(location_.previewsDirectory() / fileName, bytes);
}

// Failure is ignored: a stray "<scene id>.jpg" that no record names is picked up by
// removeOrphanPreviews at a later load. The name check keeps the removal inside the previews
// folder.
void SceneLibraryStore::removePreviewFile(const std::optional<std::string>& fileName) const
{
    auto name = plainFileNameOrNone(fileName);
    if (!name)
        return;
    std::error_code ignored;
    fs::remove(location_.previewsDirectory() / *name, ignored);
}

// ---- save, rename, delete ------------------------------------------------

Expected<QUuid> SceneLibraryStore::saveScene(std::string_view name, Theme theme, const ScenePayload& payload,
                                             const std::optional<QImage>& preview)
{
    using Result = Expected<QUuid>;
    if (auto folders = ensureLibraryDirectories(); !folders)
        return Result::failure(folders.error());

    SceneRecord record;
    record.id = QUuid::createUuid();
    // A name that is empty once trimmed gets the theme's display name plus " Scene", so a theme
    // shown as "Dawn" would give "Dawn Scene". The theme argument is used for nothing else here.
    record.name = trimmedSceneName(name);
    if (record.name.empty())
        record.name = std::string(displayName(theme)) + " Scene";

    const QImage image = preview ? *preview : drawPlaceholderPreview(payload);
    // When no JPEG can be made the scene is still saved, without a preview name. When one is made
    // but cannot be written, the save stops before the library file is touched.
    if (auto jpeg = makePreviewJPEGData(image)) {
        record.previewFileName = previewFileNameForId(record.id);
        // The picture goes to disk before the record that names it, so an interruption leaves an
        // unused file and not a record whose picture is missing.
        if (auto written = writePreview(*record.previewFileName, *jpeg); !written)
            return Result::failure(written.error());
    }
    record.createdAt = record.updatedAt = now();
    record.payload = payload;

    std::vector<SceneRecord> next = scenes_;
    next.push_back(record);
    if (auto committed = commit(std::move(next)); !committed) {
        removePreviewFile(record.previewFileName);
        return Result::failure(committed.error());
    }
    return record.id;
}

// An empty name or an unknown id is a success that writes nothing and leaves updatedAt alone. The
// edit is made on a copy, so a failed commit leaves the old name in scenes_.
Status SceneLibraryStore::renameScene(const QUuid& id, std::string_view newName)
{
    const std::string name = trimmedSceneName(newName);
    if (name.empty())
        return {};
    std::vector<SceneRecord> next = scenes_;
    auto found = std::find_if(next.begin(), next.end(), [&](const SceneRecord& r) { return r.id == id; });
    if (found == next.end())
        return {};
    found->name = name;
    found->updatedAt = now();
    return commit(std::move(next));
}

Status SceneLibraryStore::deleteScene(const SceneRecord& record)
{
    // Callers usually hand in an element of scenes(), which the commit
    // replaces: what is needed afterwards is copied first.
    const QUuid id = record.id;
    const std::optional<std::string> previewFileName = record.previewFileName;
    std::vector<SceneRecord> next;
    next.reserve(scenes_.size());
    std::copy_if(scenes_.begin(), scenes_.end(), std::back_inserter(next),
                 [&](const SceneRecord& r) { return r.id != id; });
    // The library is written first: if that fails, the record stays and still needs its picture.
    if (auto committed = commit(std::move(next)); !committed)
        return committed;
    // Another record may name the same file (only a hand-edited library
    // does); its picture stays.
    const bool stillUsed = std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneRecord& r) {
        // scenes_ no longer holds the deleted record here, so a match belongs to another scene.
        // Without a preview name nothing matches, and removePreviewFile returns at once.
        return previewFileName && r.previewFileName == previewFileName;
    });
    if (!stillUsed)
        removePreviewFile(previewFileName);
    return {};
}

// ---- export and import ---------------------------------------------------

Status SceneLibraryStore::exportScene(const SceneRecord& record, const fs::path& destination)
{
    SceneExchangeFile file;
    file.scene = record;
    // A preview that is missing or cannot be read is no error: the scene is exported without a
    // picture.
    if (auto preview = previewPath(record)) {
        if (auto bytes = WholeFileReader::read(QString::fromStdString(preview->string())))
            file.previewJPEGData = std::move(*bytes);
    }
    auto bytes = encodeSceneExchangeFile(file);
    if (!bytes)
        return Status::failure(bytes.error());
    return platform::writeFileAtomically(destination, *bytes);
}

// Imports all files or none, in three stages: check and stage each file, write the previews, then
// commit one list. No scene or picture is written until every file has passed. With three files
// and a bad third, the first two are dropped from memory and there is nothing on disk to undo.
SceneImportResult SceneLibraryStore::importSceneFiles(const std::vector<fs::path>& files)
{
    auto failed = [](std::string error) {
        SceneImportResult result;
        result.error = std::move(error);
        return result;
    };
    auto refused = [&failed](const SceneLibraryImportError& error) {
        SceneImportResult result = failed(error.description());
        result.importError = error;
        return result;
    };
    if (auto folders = ensureLibraryDirectories(); !folders)
        return failed(folders.error());

    std::vector<StagedImport> staged;
    for (const fs::path& path : files) {
        const std::string fileName = path.filename().string();
        // Far larger than any scene with its preview: not a scene file. The
        // path is read as its bytes (a chosen file's name need not be UTF-8).
        if (WholeFileReader::isLargerThan(path, WholeFileReader::defaultLimit))
            return refused(SceneLibraryImportError::invalidFileContent(fileName, "it is larger than any scene file"));
        auto bytes = WholeFileReader::read(path);
        if (!bytes)
            return failed(bytes.error());
        // Each file gets a new id, so the same file chosen twice becomes two scenes and does not
        // replace one already there.
        auto stage = stageSceneImport(*bytes, fileName, QUuid::createUuid(), now());
        if (auto* error = std::get_if<SceneLibraryImportError>(&stage))
            return refused(*error);
        staged.push_back(std::get<StagedImport>(std::move(stage)));
    }
    if (staged.empty())
        return {};

    std::vector<std::string> written;
    auto removeWritten = [&] {
        for (const auto& name : written)
            removePreviewFile(name);
    };
    for (const auto& item : staged) {
        if (!item.previewData)
            continue;
        // Relies on stageSceneImport giving a preview name whenever it gives preview data.
        if (auto status = writePreview(*item.record.previewFileName, *item.previewData); !status) {
            removeWritten();
            return failed(status.error());
        }
        written.push_back(*item.record.previewFileName);
    }

    std::vector<SceneRecord> next = scenes_;
    for (auto& item : staged)
        next.push_back(std::move(item.record));
    if (auto committed = commit(std::move(next)); !committed) {
        removeWritten();
        return failed(committed.error());
    }
    SceneImportResult result;
    result.importedCount = static_cast<std::int64_t>(staged.size());
    // Each file was either staged or ended the import, so staged[i] belongs to files[i]. Only the
    // records were moved out above; check is still intact.
    for (std::size_t i = 0; i < staged.size(); ++i)
        if (staged[i].check.changedAnything())
            result.leftOut.push_back(staged[i].check.describe(files[i].filename().string()));
    return result;
}

// ---- lists -----------------------------------------------------------------

std::vector<SceneRecord> SceneLibraryStore::scenesForTheme(Theme theme) const
{
    return halcyonite::scenesForTheme(scenes_, theme);
}

std::vector<SceneRecord> SceneLibraryStore::scenesOfOtherThemes(Theme theme) const
{
    std::vector<SceneRecord> others;
    for (const SceneRecord& record : scenes_)
        if (sceneTheme(record) != theme)
            others.push_back(record);
    return others;
}

// ---- starter scenes --------------------------------------------------------

std::string SceneLibraryStore::sceneNameKey(const SceneRecord& record)
{
    return halcyonite::sceneNameKey(record);
}

std::optional<QString> SceneLibraryStore::starterPreviewURL(std::string_view fileName) const
{
    return starters_.previewPath(fileName);
}

// Adds the starters whose name key the library lacks, as ordinary scenes with their own ids. It
// compares with the current list only, so a starter whose key has gone from the library is added
// again the next time a store is made. A starter file that cannot be read ends it quietly.
void SceneLibraryStore::seedStarterScenes()
{
    auto starters = starters_.readStarterFile();
    if (!starters || !ensureLibraryDirectories())
        return;

    std::set<std::string> keys;
    for (const auto& record : scenes_)
        keys.insert(sceneNameKey(record));

    std::vector<SceneRecord> next = scenes_;
    std::vector<std::string> copiedPreviews;
    for (const SceneRecord& starter : *starters) {
        // insert both tests and records the key, which also drops repeats within the starter file:
        // with A in the library, starters A, B, B add one B. Video starters are skipped before
        // their key is recorded.
        if (sceneTheme(starter) == Theme::video || !keys.insert(sceneNameKey(starter)).second)
            continue;
        SceneRecord copy = starter;
        copy.id = QUuid::createUuid();
        copy.createdAt = now();
        copy.updatedAt = now();
        copy.previewFileName.reset();
        if (auto source = starter.previewFileName ? starterPreviewURL(*starter.previewFileName) : std::nullopt) {
            if (auto bytes = WholeFileReader::read(*source)) {
                copy.previewFileName = previewFileNameForId(copy.id);
                if (writePreview(*copy.previewFileName, *bytes))
                    copiedPreviews.push_back(*copy.previewFileName);
            }
        }
        next.push_back(std::move(copy));
    }
    if (next.size() == scenes_.size())
        return;
    // This is also where a load refusal stops the seeding, after pictures may have been copied, so
    // those are removed again.
    if (auto committed = commit(std::move(next)); !committed) {
        platform::log::error(platform::log::withProductPrefix("starter scenes not added: " + committed.error()));
        for (const auto& name : copiedPreviews)
            removePreviewFile(name);
    }
}

// ---- previews --------------------------------------------------------------

QImage SceneLibraryStore::drawPlaceholderPreview(const ScenePayload& payload)
{
    return ScenePreviewImages::drawPlaceholderPreview(payload);
}

std::optional<platform::Bytes> SceneLibraryStore::makePreviewJPEGData(const std::optional<QImage>& image)
{
    return ScenePreviewImages::makePreviewJPEGData(image);
}

// Arguments are taken by value because the save may run after this returns. The result comes
// through sceneSaved or sceneSaveFailed, not a return value.
void SceneLibraryStore::saveSceneCapturingPreview(std::string name, Theme theme, ScenePayload payload)
{
    // The store may be destroyed while the capture runs; the QPointer is then null and the save is
    // dropped without a signal.
    auto finish = [guard = QPointer<SceneLibraryStore>(this), name = std::move(name), theme,
                   payload = std::move(payload)](std::optional<QImage> image) {
        if (!guard)
            return;
        auto saved = guard->saveScene(name, theme, payload, image);
        if (saved)
            emit guard->sceneSaved(*saved);
        else
            emit guard->sceneSaveFailed(QString::fromStdString(saved.error()));
    };
    // Without a capture function the save runs before this returns, and saveScene draws the
    // placeholder.
    if (!previewCapture_) {
        finish(std::nullopt);
        return;
    }
    QThreadPool::globalInstance()->start([capture = previewCapture_, finish = std::move(finish)]() mutable {
        std::optional<QImage> image = capture();
        // finish goes back to the application object's thread through its event loop, since it
        // changes scenes_ and emits signals, which must not happen on the pool thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [finish = std::move(finish), image = std::move(image)]() mutable { finish(std::move(image)); },
            Qt::QueuedConnection);
    });
}

} // namespace halcyonite
