/*
 * Turns one call to choose() into a request to a chooser shared by the whole process, and its
 * answer into a signal. Each object takes the shared chooser when constructed and keeps it, so
 * setChooser() affects only objects made later. busy_ spans the time from the request to the
 * answer, which arrives through a callback and ends in either chosen or cancelled.
 */
#include "ui/controls/DesktopFileChooser.h"

#include "platform/PortalFileChooser.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace halcyonite::ui {

namespace {

std::shared_ptr<platform::FileChooser>& chooserInUse()
{
    static std::shared_ptr<platform::FileChooser> chooser;
    return chooser;
}

} // namespace

DesktopFileChooser::DesktopFileChooser(QObject* parent) : QObject(parent)
{
    // Made on first need, and again if setChooser() has left the holder null.
    if (!chooserInUse())
        chooserInUse() = std::make_shared<platform::PortalFileChooser>();
    chooser_ = chooserInUse();
}

void DesktopFileChooser::setChooser(std::shared_ptr<platform::FileChooser> chooser)
{
    chooserInUse() = std::move(chooser);
}

bool DesktopFileChooser::available() const
{
    return chooser_ && chooser_->isAvailable();
}

platform::FileChooserRequest DesktopFileChooser::requestFor(const QString& title, int fileMode,
                                                            const QString& acceptLabel, const QStringList& nameFilters,
                                                            const QUrl& folder, const QUrl& selectedFile,
                                                            QWindow* window)
{
    using Mode = platform::FileChooserRequest::Mode;
    platform::FileChooserRequest request;
    // Any value other than 1 or 2 opens a single file.
    request.mode = fileMode == 2 ? Mode::saveFile : fileMode == 1 ? Mode::openFiles : Mode::openFile;
    request.title = title;
    request.acceptLabel = acceptLabel;
    for (const QString& filter : nameFilters)
        request.filters.push_back(platform::FileNameFilter::parse(filter));
    request.folder = folder;
    if (request.mode == Mode::saveFile && selectedFile.isLocalFile()) {
        request.suggestedName = selectedFile.fileName();
        request.folder = selectedFile.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash);
    }
    // The portal names an X window by its id; elsewhere the chooser is not
    // tied to ours.
    if (window && QGuiApplication::platformName() == QLatin1String("xcb"))
        request.parentWindow = QStringLiteral("x11:") + QString::number(window->winId(), 16);
    return request;
}

void DesktopFileChooser::choose(const QString& title, int fileMode, const QString& acceptLabel,
                                const QStringList& nameFilters, const QUrl& folder, const QUrl& selectedFile,
                                QWindow* window)
{
    if (busy_ || !chooser_)
        return;
    // Set before the chooser is called, so that an answer given during the call itself still finds
    // it true and clears it.
    busy_ = true;
    emit busyChanged();
    const platform::FileChooserRequest request =
        requestFor(title, fileMode, acceptLabel, nameFilters, folder, selectedFile, window);
    // The answer may come after this object is destroyed, so the callback holds a guarded pointer
    // and then does nothing.
    chooser_->choose(request, [self = QPointer<DesktopFileChooser>(this)](std::optional<QList<QUrl>> files) {
        if (!self)
            return;
        // Cleared before the result is emitted, so a handler of chosen or cancelled can call
        // choose() again at once.
        self->busy_ = false;
        emit self->busyChanged();
        if (files)
            emit self->chosen(*files);
        else
            emit self->cancelled();
    });
}

} // namespace halcyonite::ui
