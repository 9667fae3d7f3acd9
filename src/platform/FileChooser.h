#pragma once
// The file chooser the views open for scenes, videos and pictures: what a
// request asks for, and the small interface a chooser offers. The desktop's
// own chooser (PortalFileChooser, through the XDG desktop portal) is one;
// where none runs, the views fall back to Qt Quick's dialog.
//
// Chosen files come back as file:// URLs whose paths keep the file system's
// bytes (LocalFilePath.h), so a name that is not valid UTF-8 still opens.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace halcyonite::platform {

struct FileNameFilter {
    QString name;      // "Scene files"
    QStringList globs; // "*.hyx"

    // A filter as Qt's dialogs write one: "Scene files (*.hyx *.HYX)"; a
    // text without parentheses is its own name and its one pattern.
    static FileNameFilter parse(const QString& text);
};

struct FileChooserRequest {
    enum class Mode { openFile, openFiles, saveFile };

    Mode mode = Mode::openFile;
    QString title;
    // The accept button's text; empty: the chooser's own.
    QString acceptLabel;
    // The first is the one the chooser starts on.
    std::vector<FileNameFilter> filters;
    // Where the chooser starts (a folder's file URL); empty: its own choice.
    QUrl folder;
    // The name a save starts with.
    QString suggestedName;
    // The window the chooser belongs to, as the portal names one
    // ("x11:1a00007"); empty: none.
    QString parentWindow;
};

class FileChooser {
public:
    // The chosen files (one for an open or a save, one or more for a
    // multiple open); none when the person cancelled or the chooser failed.
    using Answer = std::function<void(std::optional<QList<QUrl>> files)>;

    virtual ~FileChooser() = default;

    // Whether this chooser can be shown at all here.
    virtual bool isAvailable() const = 0;
    // Shows the chooser; `answer` runs once, later, on the main thread.
    virtual void choose(const FileChooserRequest& request, Answer answer) = 0;
};

} // namespace halcyonite::platform
