#include "ui/controls/DesktopFileChooser.h"

#include "platform/PortalFileChooser.h"

#include <QColor>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPointer>
#include <QWindow>

namespace halcyonite::ui {

namespace {

std::shared_ptr<platform::FileChooser>& chooserInUse()
{
    static std::shared_ptr<platform::FileChooser> chooser;
    return chooser;
}

// Qt Quick's own file dialog: the popup that draws the fallback.
QObject* fallbackPopup(QObject* under)
{
    for (QObject* child : under->findChildren<QObject*>())
        if (child->inherits("QQuickFileDialogImpl"))
            return child;
    return nullptr;
}

// The roles the dialog's rows, fields and buttons draw with, light and dark
// (the menu bar's colours). Qt 6.4's dialog draws its selected row as a
// fifteenth of the highlight over `light`, a pale tint in the light
// appearance, with the row's text in `highlightedText`: that text is the
// ordinary dark ink there, not white.
struct PaletteRole {
    const char* role;
    const char* light;
    const char* dark;
};
constexpr PaletteRole fallbackPalette[] = {
    {"window", "#f4f4f6", "#24252b"},
    {"windowText", "#1d1d1f", "#ececf0"},
    {"base", "#ffffff", "#2c2d33"},
    {"alternateBase", "#f0f0f3", "#303138"},
    {"text", "#1d1d1f", "#ececf0"},
    {"button", "#e9e9ec", "#34353c"},
    {"buttonText", "#1d1d1f", "#ececf0"},
    {"mid", "#d0d0d4", "#4a4b52"},
    {"dark", "#c4c4c8", "#55565e"},
    {"light", "#ffffff", "#3a3b42"},
    {"midlight", "#e8e8ec", "#3a3b42"},
    {"shadow", "#76767c", "#050507"},
    {"highlight", "#2f6fd6", "#3d85f5"},
    {"highlightedText", "#1d1d1f", "#ffffff"},
    {"placeholderText", "#8e8e93", "#8a8a94"},
    {"toolTipBase", "#e9e9ec", "#34353c"},
    {"toolTipText", "#1d1d1f", "#ececf0"},
};

} // namespace

void DesktopFileChooser::dressFallback(QObject* dialog, QWindow* window, bool dark)
{
    QObject* popup = dialog ? fallbackPopup(dialog) : nullptr;
    if (!popup && window)
        popup = fallbackPopup(window);
    if (!popup)
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->contentItem())
            popup = fallbackPopup(quick->contentItem()->parentItem() ? quick->contentItem()->parentItem()
                                                                     : quick->contentItem());
    QObject* palette = popup ? popup->property("palette").value<QObject*>() : nullptr;
    if (!palette)
        return;
    for (const PaletteRole& role : fallbackPalette)
        palette->setProperty(role.role, QColor(QLatin1String(dark ? role.dark : role.light)));
}

DesktopFileChooser::DesktopFileChooser(QObject* parent) : QObject(parent)
{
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
    busy_ = true;
    emit busyChanged();
    const platform::FileChooserRequest request =
        requestFor(title, fileMode, acceptLabel, nameFilters, folder, selectedFile, window);
    chooser_->choose(request, [self = QPointer<DesktopFileChooser>(this)](std::optional<QList<QUrl>> files) {
        if (!self)
            return;
        self->busy_ = false;
        emit self->busyChanged();
        if (files)
            emit self->chosen(*files);
        else
            emit self->cancelled();
    });
}

} // namespace halcyonite::ui
