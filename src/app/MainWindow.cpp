#include "app/MainWindow.h"

#include "app/MainWindowPlacement.h"

#include "platform/BehindWindowBlur.h"
#include "platform/Log.h"
#include "platform/TaskbarPresence.h"
#include "platform/X11Connection.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSurfaceFormat>

namespace halcyonite {

namespace {

// Only a compositing manager draws a window's alpha channel; without one
// the transparent parts would show as black.
bool compositorRunning()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const auto x = platform::X11Connection::open();
    return x && platform::compositorRunning(*x);
}

} // namespace

MainWindow::MainWindow(QWindow* parent) : QQuickWindow(parent), translucent_(compositorRunning())
{
    if (translucent_) {
        QSurfaceFormat format = requestedFormat();
        format.setAlphaBufferSize(8);
        setFormat(format);
    }
    setTitle(title);
    // A monitor narrower or shorter than the content's minimum gets a
    // window that fits it rather than one whose edge and menu are cut off.
    const MainWindowPlacement placement =
        placeMainWindow(minimumContentSize, screen() ? screen()->availableGeometry() : QRect());
    setMinimumSize(placement.minimumSize);
    setGeometry(placement.geometry);
    applyAppearance(UIAppearanceMode::dark);
    // Without a handler Qt Quick ends the process when it cannot draw; the
    // application (tray, wallpaper) must keep running with a blank window.
    connect(this, &QQuickWindow::sceneGraphError, this, [](QQuickWindow::SceneGraphError, const QString& message) {
        platform::log::error("Halcyonite: main window cannot draw: " + message.toStdString());
    });
}

void MainWindow::setShowsInTaskbar(bool shown)
{
    showsInTaskbar_ = shown;
    platform::TaskbarPresence::apply(*this, shown);
}

QColor MainWindow::backgroundColor(UIAppearanceMode mode)
{
    switch (mode) {
    case UIAppearanceMode::light: return QColor::fromRgbF(0.96f, 0.96f, 0.96f, 1.0f);
    case UIAppearanceMode::dark: break;
    }
    return QColor::fromRgbF(0.08f, 0.08f, 0.10f, 1.0f);
}

void MainWindow::applyAppearance(UIAppearanceMode mode)
{
    setColor(translucent_ ? QColor(Qt::transparent) : backgroundColor(mode));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
}

void MainWindow::showEvent(QShowEvent* event)
{
    platform::TaskbarPresence::apply(*this, showsInTaskbar_);
    // Asked again at every show, as the taskbar hint is: the request is a
    // property of the window that the compositor reads when it maps it.
    if (translucent_)
        if (const auto x = platform::X11Connection::open())
            platform::requestBlurBehind(*x, xcb_window_t(winId()));
    QQuickWindow::showEvent(event);
}

} // namespace halcyonite
