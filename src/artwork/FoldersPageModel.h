#pragma once
// The folders page: the catalogue by category with a filter row, the apply
// action of each icon card, the applied icons grouped by icon with their
// rows, sizes and resets, and the bulk actions (Clear All, asked first until
// the user says not to; Reset Sizes; Resize All).
//
// Hidden categories are kept in the user defaults as their titles joined by
// "," ("folder_hidden_categories"); a piece that is not exactly a title
// hides nothing and is dropped at the next toggle. Whether Clear All asks is
// "folder_clear_all_confirmation_enabled" (true while absent).
//
// The page reaches the application's folder-icon manager, assignment store
// and user defaults through `FolderIconServices`, which the application (or
// a test) installs before the page is made. Every change to folders goes
// through the assignment store; the page redraws from what it publishes.
//
//     FoldersPageModel { id: page }        // QML
//     page.toggleCategory("Stone & Surface")

#include "artwork/AppliedIconGroup.h"
#include "artwork/FolderCatalogSection.h"
#include "artwork/FolderIconCategory.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <set>
#include <string>

namespace halcyonite {

class FolderAssignmentStore;
class FolderIconManager;
namespace platform {
class SettingsFile;
}

// What the application gives the folders page.
struct FolderIconServices {
    FolderIconManager* manager = nullptr;
    FolderAssignmentStore* assignments = nullptr;
    platform::SettingsFile* defaults = nullptr;
    // Asks the user for folders (the dialog's message and its confirm
    // button's title); none when cancelled. Modal.
    std::function<QList<QUrl>(const QString& message, const QString& acceptLabel)> chooseFolders;

    static void install(FolderIconServices services);
    static const FolderIconServices& installed();
};

class FoldersPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QList<halcyonite::FolderCategoryEntry> categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(QList<halcyonite::FolderCatalogSection> sections READ sections NOTIFY categoriesChanged)
    Q_PROPERTY(bool anyHidden READ anyHidden NOTIFY categoriesChanged)
    // Raised whenever a downloaded picture arrives or the cache is cleared.
    Q_PROPERTY(int imagesRevision READ imagesRevision NOTIFY imagesChanged)
    Q_PROPERTY(QList<halcyonite::AppliedIconGroup> appliedGroups READ appliedGroups NOTIFY appliedChanged)
    // The groups shown open, apart from the list: opening one must not
    // rebuild every group card, the one whose header was clicked included.
    Q_PROPERTY(QStringList expandedGroups READ expandedGroups NOTIFY expandedChanged)
    Q_PROPERTY(bool hasApplied READ hasApplied NOTIFY appliedChanged)
    // The mean size of the applied folders, where Resize All starts.
    Q_PROPERTY(double resizeAllScale READ resizeAllScale NOTIFY appliedChanged)
    // The assignment store's failure text: a folder list that could not be
    // read or a change that could not be made or saved; empty when none.
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(bool showClearAllConfirmation READ showClearAllConfirmation NOTIFY clearAllChanged)
    Q_PROPERTY(bool clearAllDontAskAgain READ clearAllDontAskAgain WRITE setClearAllDontAskAgain NOTIFY clearAllChanged)
    // Without a download server no picture that is not on disk ever comes:
    // the page says so in one line (empty while a server is set), its cards
    // wait for nothing and their apply action says why it is off.
    Q_PROPERTY(bool downloadServerMissing READ downloadServerMissing CONSTANT)
    Q_PROPERTY(QString downloadServerNotice READ downloadServerNotice CONSTANT)

public:
    static constexpr std::string_view hiddenCategoriesKey = "folder_hidden_categories";
    static constexpr std::string_view clearAllConfirmationKey = "folder_clear_all_confirmation_enabled";

    explicit FoldersPageModel(QObject* parent = nullptr);

    // The categories a stored text hides: exact titles only, each once.
    static std::set<FolderIconCategory> hiddenCategories(std::string_view raw);
    // The stored text after a chip's toggle; after the all-categories chip.
    static std::string toggledCategory(std::string_view raw, FolderIconCategory category);
    static std::string toggledAll(std::string_view raw);
    // "90%": the size truncated to a whole percent.
    Q_INVOKABLE static QString percentText(double scale);

    // Whether the application's folder-icon services have no server to
    // download from (none installed counts as none set).
    static bool installedServerMissing();

    bool downloadServerMissing() const;
    QString downloadServerNotice() const;

    QList<FolderCategoryEntry> categories() const;
    QList<FolderCatalogSection> sections() const;
    bool anyHidden() const;
    int imagesRevision() const { return imagesRevision_; }
    QList<AppliedIconGroup> appliedGroups() const;
    QStringList expandedGroups() const;
    bool hasApplied() const;
    double resizeAllScale() const;
    QString statusText() const;
    bool showClearAllConfirmation() const { return showClearAll_; }
    bool clearAllDontAskAgain() const { return dontAskAgain_; }
    void setClearAllDontAskAgain(bool on);
    bool clearAllConfirmationEnabled() const;

    Q_INVOKABLE void toggleCategory(const QString& title);
    Q_INVOKABLE void toggleAllCategories();
    // Starts the downloads once a run (again after the cache is cleared).
    Q_INVOKABLE void startLoadingPass();

    // The icon's picture, for an Image; empty while it is not here.
    Q_INVOKABLE QString imageUrl(const QString& iconId) const;
    Q_INVOKABLE bool canApply(const QString& iconId) const;
    // Whether the card waits for a picture that is on its way (a spinner):
    // not once its download has failed (every download ends within the
    // transfer time-out).
    Q_INVOKABLE bool isWaiting(const QString& iconId) const;
    // The card's picture could not be downloaded: the card says so in a
    // plain line (empty otherwise) and offers Retry, which downloads every
    // failed icon again (a server that was down failed them all).
    Q_INVOKABLE QString downloadFailureText(const QString& iconId) const;
    Q_INVOKABLE void retryDownloads();
    // Why the apply action is off, empty when it is on or still waiting.
    Q_INVOKABLE QString applyUnavailableReason(const QString& iconId) const;
    // Records the folders the store does not know yet (saved one by one),
    // then gives all of them the icon at full size. Nothing without the
    // icon's picture. Whether the icon was applied.
    Q_INVOKABLE bool applyIcon(const QString& iconId, const QList<QUrl>& folders);
    // The apply button: asks for folders ("Select folders to apply "Name"",
    // "Apply Icon") when the picture is here, then applies.
    Q_INVOKABLE bool chooseFoldersAndApply(const QString& iconId);

    Q_INVOKABLE void toggleGroup(const QString& iconId);
    Q_INVOKABLE void resetGroup(const QString& iconId);
    Q_INVOKABLE void resetFolder(const QString& folderPath);
    // A row's size, committed at the end of a drag; nothing without the picture.
    Q_INVOKABLE void commitScale(const QString& folderPath, double scale);
    Q_INVOKABLE void resizeAll(double scale);
    Q_INVOKABLE void resetAllSizes();
    // Clear All asks first (the switch off) unless the user said not to.
    Q_INVOKABLE void clearAllTapped();
    Q_INVOKABLE void confirmClearAll();
    Q_INVOKABLE void cancelClearAll();

signals:
    void categoriesChanged();
    void imagesChanged();
    void appliedChanged();
    void expandedChanged();
    void clearAllChanged();
    void statusTextChanged();

private:
    bool downloadFailed(const QString& iconId) const;
    std::string hiddenRaw() const;
    void setHiddenRaw(const std::string& raw);

    FolderIconServices services_;
    int imagesRevision_ = 0;
    QSet<QString> expanded_;
    bool showClearAll_ = false;
    bool dontAskAgain_ = false;
};

} // namespace halcyonite
