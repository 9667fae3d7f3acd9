#pragma once
// The user's saved scenes for the whole run, kept in one file.
//
// Created once at start-up: it loads the library file and merges in the
// starter scenes shipped with the application. The main window lists
// `scenes()` (library order: file order, new scenes at the end), shows a
// theme's scenes through scenesForTheme(), and saves, renames, deletes,
// exports and imports through the operations below. Everything runs on the
// main thread and does its file work synchronously, except the capture of a
// new scene's preview picture (saveSceneCapturingPreview), which runs on a
// worker thread before the save itself.
//
// What the list shows is what the file holds: every change is written first
// and takes effect in memory only when the write succeeded. A failure comes
// back as an error whose text can be shown as it stands, and leaves the list
// and the file as they were. A library file that cannot be read is set aside
// (never written over) and `statusText` tells the user where it went.

#include "platform/Expected.h"
#include "platform/PropertyListCoding.h"
#include "scenes/SceneRecord.h"
#include "scenes/SceneLibraryFile.h"
#include "scenes/SceneLibraryImportError.h"
#include "scenes/StarterScenes.h"
#include "settings/Theme.h"
#include "settings/ScenePayload.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halcyonite {

struct SceneImportResult {
    std::int64_t importedCount = 0;
    // Set when a file's content was at fault.
    std::optional<SceneLibraryImportError> importError;
    // The description of any failure; empty on success.
    std::string error;
    // For each imported file of which something was cut or left out, what
    // it was (ImportedSceneCheck::describe).
    std::vector<std::string> leftOut;

    bool ok() const { return error.empty(); }
};

class SceneLibraryStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(int sceneCount READ sceneCount NOTIFY scenesChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(QString libraryDirectory READ libraryDirectoryText CONSTANT)

public:
    using Clock = std::function<SceneTime()>;
    // Takes a picture of the wallpaper as it is drawn now, or gives none. Runs
    // on a worker thread.
    using PreviewCapture = std::function<std::optional<QImage>()>;

    struct Options {
        // Empty: the standard place under Application Support.
        std::filesystem::path libraryDirectory;
        QString starterResourceRoot = StarterScenes::defaultResourceRoot;
        // Empty: the system clock.
        Clock clock;
    };

    explicit SceneLibraryStore(QObject* parent = nullptr);
    explicit SceneLibraryStore(Options options, QObject* parent = nullptr);

    const std::vector<SceneRecord>& scenes() const { return scenes_; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    QString statusText() const { return statusText_; }
    Q_INVOKABLE void clearStatusText();

    std::filesystem::path libraryDirectoryURL() const { return location_.directory; }
    QString libraryDirectoryText() const { return QString::fromStdString(location_.directory.string()); }
    // The record's preview picture in the previews folder; nothing when it
    // has none or its name is not a plain file name. The file may be missing.
    std::optional<std::filesystem::path> previewPath(const SceneRecord& record) const;

    platform::Status ensureLibraryDirectories() const { return location_.ensureDirectories(); }

    // Replaces the list with the file's content (see SceneLibraryFile.h for
    // an unreadable file). Never fails.
    void loadScenes();
    // Writes the list as it is to the file.
    platform::Status persistScenes();

    // Adds a new scene at the end of the library; gives its id. A blank name
    // becomes "<theme display name> Scene". Without a preview image the
    // placeholder drawn from the payload is stored.
    platform::Expected<QUuid> saveScene(std::string_view name, Theme theme, const ScenePayload& payload,
                                        const std::optional<QImage>& preview = std::nullopt);
    // A blank name or an unknown id changes nothing and is no error.
    platform::Status renameScene(const QUuid& id, std::string_view newName);
    // Removes every record with the record's id, then its preview file.
    platform::Status deleteScene(const SceneRecord& record);

    // Writes one .hyx file; the library is not touched.
    platform::Status exportScene(const SceneRecord& record, const std::filesystem::path& destination);
    // All or nothing: every file is read and checked before the library
    // changes. Gives the number of scenes added (the number of files).
    SceneImportResult importSceneFiles(const std::vector<std::filesystem::path>& files);

    // The records of one theme, most recently changed first.
    std::vector<SceneRecord> scenesForTheme(Theme theme) const;
    // Every record not of that theme, in library order; with scenesForTheme
    // it lists each record once.
    std::vector<SceneRecord> scenesOfOtherThemes(Theme theme) const;

    // Adds every shipped starter scene the library does not hold under the
    // same theme and name (video scenes excepted). Runs at creation; silent.
    void seedStarterScenes();
    static std::string sceneNameKey(const SceneRecord& record);
    std::optional<QString> starterPreviewURL(std::string_view fileName) const;

    static QImage drawPlaceholderPreview(const ScenePayload& payload);
    static std::optional<platform::Bytes> makePreviewJPEGData(const std::optional<QImage>& image);

    // The picture source of saveSceneCapturingPreview; the main window hands
    // in the wallpaper engine's capture.
    void setPreviewCapture(PreviewCapture capture) { previewCapture_ = std::move(capture); }
    // Takes the preview on a worker thread, then saves on the main thread;
    // reports through sceneSaved or sceneSaveFailed.
    void saveSceneCapturingPreview(std::string name, Theme theme, ScenePayload payload);

signals:
    void scenesChanged();
    void statusTextChanged();
    void sceneSaved(const QUuid& id);
    void sceneSaveFailed(const QString& description);

private:
    SceneTime now() const;
    // Writes `next`; only when that succeeds does it become the list.
    platform::Status commit(std::vector<SceneRecord> next);
    platform::Status writePreview(const std::string& fileName, std::span<const std::uint8_t> bytes) const;
    void removePreviewFile(const std::optional<std::string>& fileName) const;
    void setStatusText(QString text);
    void reportLoad(const SceneLibraryLoad& load);

    SceneLibraryLocation location_;
    StarterScenes starters_;
    Clock clock_;
    PreviewCapture previewCapture_;
    std::vector<SceneRecord> scenes_;
    // Set while the file on disk holds scenes that were not loaded: nothing
    // may replace it.
    std::optional<std::string> writeRefusal_;
    QString statusText_;
};

} // namespace halcyonite
