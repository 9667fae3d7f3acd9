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
// A file that cannot be read is set aside beside itself
// ("FolderAssignments.plist.unreadable-<UTC time>"), never written over, and
// statusText says so; the store starts empty and saves beside it.

#include "artwork/FolderAssignment.h"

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

    void saveAssignments();
    // A record for a folder the user chose: no icon, scale 1.0, a bookmark
    // when one can be made.
    static FolderAssignment makeFolderAssignment(const std::filesystem::path& folder);
    // Appends a record for a path that has none, and saves.
    void addAssignment(FolderAssignment assignment);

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

    void load();
    FolderAssignment* find(const std::string& folderPath);
    // Sets `icon` on each work item's folder in two passes (every old icon
    // off, then every new one on); records what took. The folders that
    // changed.
    std::vector<std::filesystem::path> applyIcons(const std::vector<Work>& work,
                                                  const std::optional<std::string>& iconID, double scale);
    std::vector<std::filesystem::path> removeIcons(const std::vector<Work>& work);
    void finishOperation(const std::vector<std::filesystem::path>& changed);
    void removeOldPicture(const std::optional<std::filesystem::path>& old, const std::filesystem::path& kept);

    std::filesystem::path directory_;
    std::vector<FolderAssignment> assignments_;
    QString loadProblem_;
    QString operationProblem_;
    // The file on disk could not be read nor set aside.
    bool writesBlocked_ = false;
};

} // namespace halcyonite
