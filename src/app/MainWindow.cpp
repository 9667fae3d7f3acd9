#include "app/MainWindow.h"

#include "platform/Log.h"
#include "platform/TaskbarPresence.h"

#include <QCloseEvent>
#include <QScreen>

namespace halcyonite {

MainWindow::MainWindow(QWindow* parent) : QQuickWindow(parent)
{
    setTitle(title);
    setMinimumSize(minimumContentSize);
    resize(minimumContentSize);
    if (QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        setPosition(available.center() - QPoint(width() / 2, height() / 2));
    }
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
    case UIAppearanceMode::light:
        return QColor::fromRgbF(0.96f, 0.96f, 0.96f, 1.0f);
    case UIAppearanceMode::dark:
        break;
    }
    return QColor::fromRgbF(0.08f, 0.08f, 0.10f, 1.0f);
}

void MainWindow::applyAppearance(UIAppearanceMode mode)
{
    setColor(backgroundColor(mode));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
}

void MainWindow::showEvent(QShowEvent* event)
{
    platform::TaskbarPresence::apply(*this, showsInTaskbar_);
    QQuickWindow::showEvent(event);
}

} // namespace halcyonite
