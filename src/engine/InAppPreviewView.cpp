/*
 * Gives a Qt Quick item a drawable layer made by the current coordinator, and lends that layer
 * back as the preview's target while the item is in a window. Scene changes drive it in a fixed
 * order: make the layer, size it, then attach, so the coordinator is handed a layer that already
 * has its size. Geometry and pixel ratio changes only resize.
 */
#include "engine/InAppPreviewView.h"

#include "engine/CurrentCoordinator.h"
#include "engine/HalcyoniteCoordinator.h"
#include "platform/gpu/DrawableLayer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>

namespace halcyonite {

InAppPreviewMetalView::InAppPreviewMetalView(QQuickItem* parent) : DrawableItem(parent)
{
    // The preview's frames are opaque: the theme on black, as drawn.
    setFramesHaveAlpha(false);
}

InAppPreviewMetalView::~InAppPreviewMetalView()
{
    if (!isAttached_)
        return;
    // Withdrawn on the main thread's next turn, from whatever engine runs then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            // Captures nothing of the view, which may be gone when this runs.
            if (HalcyoniteCoordinator* coordinator = CurrentCoordinator::get())
                coordinator->setPreviewLayer(nullptr);
        },
        Qt::QueuedConnection);
}

void InAppPreviewMetalView::makeBackingLayer()
{
    // One layer serves the view for life, also when it moves to another window.
    if (metalLayer_)
        return;
    HalcyoniteCoordinator* coordinator = CurrentCoordinator::get();
    if (!coordinator)
        return;
    metalLayer_ = coordinator->makePreviewLayer();
    // Still null after a failure, so the next entry into a window tries again.
    if (!metalLayer_)
        return;
    metalLayer_->label = "preview";
    attach(metalLayer_);
}

double InAppPreviewMetalView::backingScale() const
{
    if (QQuickWindow* shownIn = window())
        return shownIn->effectiveDevicePixelRatio();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->devicePixelRatio();
    return fallbackScale;
}

QSize InAppPreviewMetalView::drawableSize(const QSizeF& bounds, double scale)
{
    // Fractions are cut off: 300.5 wide at scale 1.5 is 450.75, giving 450. The floor of 1 keeps
    // an item without extent from asking for an empty drawable.
    return {std::max(static_cast<int>(bounds.width() * scale), 1), std::max(static_cast<int>(bounds.height() * scale), 1)};
}

void InAppPreviewMetalView::updateDrawableSize()
{
    if (!metalLayer_)
        return;
    const QSize wanted = drawableSize(size(), backingScale());
    const gpu::Size current = metalLayer_->drawableSize();
    // geometryChange also runs when the item merely moves, so an unchanged size is left alone.
    if (current.width != std::uint32_t(wanted.width()) || current.height != std::uint32_t(wanted.height()))
        metalLayer_->setDrawableSize(std::uint32_t(wanted.width()), std::uint32_t(wanted.height()));
}

void InAppPreviewMetalView::attachToCoordinator()
{
    // Without a layer the flag stays false, so a later scene change can still attach.
    if (isAttached_ || !metalLayer_)
        return;
    setAttached(true);
    if (HalcyoniteCoordinator* coordinator = CurrentCoordinator::get())
        coordinator->setPreviewLayer(metalLayer_);
}

void InAppPreviewMetalView::detachFromCoordinator()
{
    if (!isAttached_)
        return;
    setAttached(false);
    if (HalcyoniteCoordinator* coordinator = CurrentCoordinator::get())
        coordinator->setPreviewLayer(nullptr);
}

void InAppPreviewMetalView::setAttached(bool attached)
{
    isAttached_ = attached;
    emit attachedChanged();
}

void InAppPreviewMetalView::itemChange(ItemChange change, const ItemChangeData& value)
{
    DrawableItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        if (value.window)
            makeBackingLayer();
        updateDrawableSize();
        if (value.window)
            attachToCoordinator();
        else
            detachFromCoordinator();
    } else if (change == ItemDevicePixelRatioHasChanged) {
        updateDrawableSize();
    }
}

void InAppPreviewMetalView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    DrawableItem::geometryChange(newGeometry, oldGeometry);
    updateDrawableSize();
}

} // namespace halcyonite
