#include "engine/BackgroundDisplayWindow.h"

#include "engine/DisplaySurfaceContainer.h"
#include "engine/DrawableItem.h"
#include "engine/FrameLog.h"
#include "platform/DesktopWindowHints.h"

#include <QGuiApplication>
#include <QQuickGraphicsConfiguration>
#include <QResizeEvent>
#include <QSurfaceFormat>

#include <atomic>

namespace halcyonite {

namespace {
std::atomic<int> liveWindows{0};
}

BackgroundDisplayWindow::BackgroundDisplayWindow(const platform::ScreenDescription& screen)
    : container_(new DisplaySurfaceContainer(contentItem()))
{
    ++liveWindows;
    qCDebug(frameLog, "%s %p", madeWindowLine, static_cast<const void*>(this));
    setObjectName(QStringLiteral("BackgroundDisplayWindow"));
    setTitle(QStringLiteral("Halcyonite desktop"));
    setScreen(screen.screen ? screen.screen.data() : QGuiApplication::primaryScreen());
    // Transparent where nothing is drawn, so a compositor shows the desktop
    // picture through it. The layers are whole-window rectangles stacked in
    // order and nothing is clipped: without a depth or stencil buffer (a
    // full-size buffer per display, held for the window's life) Qt Quick
    // draws them back to front, which gives the same picture.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setAlphaBufferSize(8);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    setFormat(format);
    QQuickGraphicsConfiguration graphics;
    graphics.setDepthBufferFor2D(false);
    setGraphicsConfiguration(graphics);
    setColor(Qt::transparent);
    setGeometry(screen.windowGeometry);
    platform::DesktopWindowHints::apply(*this);
    container_->setSize(size());
    // Frames begin and end on the scene graph's thread; an update held while
    // one was drawn is asked for again on the main thread when it ends.
    connect(this, &QQuickWindow::beforeFrameBegin, this, [this] { updateGate_.frameBegan(); }, Qt::DirectConnection);
    connect(
        this, &QQuickWindow::afterFrameEnd, this,
        [this] {
            if (updateGate_.frameEnded())
                QMetaObject::invokeMethod(this, &QWindow::requestUpdate, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    // On the scene graph's thread, after each swap; the window by its address.
    connect(
        this, &QQuickWindow::frameSwapped, this,
        [this] {
            qCDebug(frameLog, "%s %p", presentedFrameLine, static_cast<const void*>(this));
            const quint64 shown = container_->drawable()->shownFrames();
            if (shown != shownAtLastSwap_) {
                shownAtLastSwap_ = shown;
                qCDebug(frameLog, "%s %p", shownEngineFrameLine, static_cast<const void*>(this));
            }
            if (shown > 0 && !pictureSwapped_.exchange(true))
                emit firstPictureSwapped();
        },
        Qt::DirectConnection);
}

BackgroundDisplayWindow::~BackgroundDisplayWindow()
{
    --liveWindows;
}

void BackgroundDisplayWindow::showOnDesktop()
{
    if (!isVisible())
        platform::DesktopWindowHints::beforeShow(*this);
    show();
    // Sent to the bottom of its layer, below every other window.
    lower();
}

void BackgroundDisplayWindow::place(const platform::ScreenDescription& screen)
{
    if (screen.screen && screen.screen != this->screen())
        setScreen(screen.screen);
    setGeometry(screen.windowGeometry);
}

int BackgroundDisplayWindow::liveCount()
{
    return liveWindows.load();
}

bool BackgroundDisplayWindow::event(QEvent* event)
{
    if (event->type() == QEvent::UpdateRequest && updateGate_.holds())
        return true;
    return QQuickWindow::event(event);
}

void BackgroundDisplayWindow::resizeEvent(QResizeEvent* event)
{
    QQuickWindow::resizeEvent(event);
    container_->setSize(event->size());
}

} // namespace halcyonite
