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
    // The frame is not known yet: placed again once it is (exposeEvent).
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

void MainWindow::exposeEvent(QExposeEvent* event)
{
    QQuickWindow::exposeEvent(event);
    if (isExposed())
        fitFrameInsideScreen();
}

// Once the window manager has framed the window: the frame too must lie
// inside the screen's work area, or on a screen no taller than the content
// the title bar (and with it the way to move, shrink or close the window)
// sits above the top edge. Placed again only when it does not fit, so a
// window the user moved stays where it is.
void MainWindow::fitFrameInsideScreen()
{
    const QMargins frame = frameMargins();
    if (frame.isNull() || frame == fittedFrame_ || !screen())
        return;
    fittedFrame_ = frame;
    const QRect available = screen()->availableGeometry();
    const MainWindowPlacement placement = placeMainWindow(minimumContentSize, available, frame);
    setMinimumSize(placement.minimumSize);
    if (!available.contains(frameGeometry()))
        setGeometry(placement.geometry);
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
