#pragma once
// The folders the user chose on the Folders page and the icons on them: one
// store for the application, handed to the views. Records are kept in
// "FolderAssignments.plist" in the application's data folder, in the order
// they were added, one per folder path, and never removed.
//
// The operations that change icons on disk run on the GUI thread, in the
// caller's turn. Each draws the catalogue picture (FolderIconComposer), sets
// or removes it with CustomFolderIcon, then records the outcome: a folder
// whose icon could not be changed keeps its record as it was and is named in
// statusText. Removing only ever takes off icons of ours, so an icon the user
// set with another program survives "Clear All".
//
// A change that cannot be saved is never shown as done: the records go back
// to what the file holds, the folders changed by the operation are put back
// as they were, and statusText says what failed.
//
// A file that cannot be read is set aside beside itself
// ("FolderAssignments.plist.unreadable-<UTC time>"), never written over, and
// statusText says so; the store starts empty and saves beside it. A file
// holding records the writer cannot write back (a NUL character in a text)
// is set aside the same way first; those records are left out and the rest
// written back, so one bad record never blocks later saves.
//
// What a process killed in the middle of a change left behind is swept at
// construction on a worker thread (FolderIconLeftovers.h); every operation
// that touches folders waits for that sweep first.

#include "artwork/FolderAssignment.h"
#include "platform/Expected.h"
#include "platform/SerialQueue.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace halcyonite {

class FolderAssignmentStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
public:
    static constexpr const char* fileName = "FolderAssignments.plist";

    // Reads `directory`/FolderAssignments.plist; pictures set on folders go
    // to `directory`/AppliedFolderIcons.
    explicit FolderAssignmentStore(std::filesystem::path directory, QObject* parent = nullptr);

    const std::vector<FolderAssignment>& assignments() const { return assignments_; }
    std::filesystem::path persistenceFile() const { return directory_ / fileName; }
    std::filesystem::path appliedIconsFolder() const;
    QString statusText() const;

    // Writes the records; the failure, when the file was not written.
    platform::Status saveAssignments();
    // A record for a folder the user chose: no icon, scale 1.0, a bookmark
    // when one can be made.
    static FolderAssignment makeFolderAssignment(const std::filesystem::path& folder);
    // Appends a record for a path that has none, and saves.
    // Not kept when it cannot be saved (statusText says so).
    void addAssignment(FolderAssignment assignment);

    // Waits for the start-up sweep of leftovers (tests, quitting).
    void waitForSweep();

    // Where each path's folder is now: through its record's bookmark when
    // that resolves (a stale bookmark is replaced; the caller saves), else
    // the path itself.
    std::map<std::string, std::filesystem::path> resolveAssignmentBookmark(const std::vector<std::string>& folderPaths);

    // Sets the icon, drawn once at `scale`, on every listed folder that has
    // a record; paths without one are skipped.
    void assignIcon(const std::string& iconID, const std::vector<std::string>& folderPaths, const QImage& image,
                    double scale);
    void updateAssignmentScale(const std::string& folderPath, const QImage& image, double scale);
    void resetAssignment(const std::string& folderPath);
    void clearAllAssignments();
    // Redraws at 1.0 every folder whose icon's picture is in `images`.
    void resetAllSizes(const QHash<QString, QImage>& images);

signals:
    void assignmentsChanged();
    void statusTextChanged();

private:
    struct Work {
        std::size_t index;
        std::filesystem::path folder;
        QImage icon;
    };
    // A folder an operation changed: the picture it showed before, and the
    // one it shows now (none when the icon was taken off).
    struct Change {
        std::filesystem::path folder;
        std::optional<std::filesystem::path> previous;
        std::optional<std::filesystem::path> picture;
    };

    void load();
    void keepWithout(const std::vector<std::size_t>& dropped);
    FolderAssignment* find(const std::string& folderPath);
    // Sets `icon` on each work item's folder in two passes (every old icon
    // off, then every new one on); records what took. The folders that
    // changed.
    std::vector<Change> applyIcons(const std::vector<Work>& work, const std::optional<std::string>& iconID,
                                   double scale);
    std::vector<Change> removeIcons(const std::vector<Work>& work);
    // Saves; on success drops the pictures no folder shows any more, on
    // failure puts records and folders back to `before`.
    void finishOperation(const std::vector<Change>& changes, std::vector<FolderAssignment> before);
    void putBack(const Change& change);
    void removeOldPicture(const std::optional<std::filesystem::path>& old, const std::filesystem::path& kept);
    void setOperationProblem(QString problem);
    void startSweep(bool recordsComplete);

    std::filesystem::path directory_;
    std::vector<FolderAssignment> assignments_;
    QString loadProblem_;
    QString operationProblem_;
    // A record that could not be added: shown with the next operation's own
    // outcome, which is usually the apply that follows the adds.
    QString addProblem_;
    // The file on disk could not be read nor set aside.
    bool writesBlocked_ = false;
    // Last, so it is drained before the rest goes.
    platform::SerialQueue sweep_;
};

} // namespace halcyonite
