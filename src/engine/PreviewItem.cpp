/*
 * Ties the preview's layer to the item's place in a window. itemChange drives it: on entry the
 * layer is made if need be, sized and offered to the engine, and on leaving it is withdrawn.
 * isAttached_ guards both directions, so a repeated call does nothing, and size or pixel-ratio
 * changes only resize the layer.
 */
#include "engine/PreviewItem.h"

#include "engine/CurrentEngine.h"
#include "engine/WallpaperEngine.h"
#include "platform/gpu/DrawableLayer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>

namespace halcyonite {

PreviewItem::PreviewItem(QQuickItem* parent) : DrawableItem(parent)
{
    // The preview's frames are opaque: the theme on black, as drawn.
    setFramesHaveAlpha(false);
}

PreviewItem::~PreviewItem()
{
    if (!isAttached_)
        return;
    // Withdrawn on the main thread's next turn, from whatever engine runs then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            // The task captures nothing of the item, which is gone by the time it runs.
            if (WallpaperEngine* engine = CurrentEngine::get())
                engine->setPreviewLayer(nullptr);
        },
        Qt::QueuedConnection);
}

void PreviewItem::makeBackingLayer()
{
    if (layer_)
        return;
    // Without an engine layer_ stays empty, so the next entry into a window tries again.
    WallpaperEngine* engine = CurrentEngine::get();
    if (!engine)
        return;
    layer_ = engine->makePreviewLayer();
    if (!layer_)
        return;
    layer_->label = "preview";
    attach(layer_);
}

double PreviewItem::backingScale() const
{
    if (QQuickWindow* shownIn = window())
        return shownIn->effectiveDevicePixelRatio();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->devicePixelRatio();
    return fallbackScale;
}

QSize PreviewItem::drawableSize(const QSizeF& bounds, double scale)
{
    // A 300.5 x 200 item at scale 1.5 gives 450 x 300; an item without size still gives 1 x 1.
    return {std::max(static_cast<int>(bounds.width() * scale), 1),
            std::max(static_cast<int>(bounds.height() * scale), 1)};
}

void PreviewItem::updateDrawableSize()
{
    if (!layer_)
        return;
    const QSize wanted = drawableSize(size(), backingScale());
    const gpu::Size current = layer_->drawableSize();
    // Geometry changes that leave the pixel size as it was, such as a move, do not touch the
    // layer.
    if (current.width != std::uint32_t(wanted.width()) || current.height != std::uint32_t(wanted.height()))
        layer_->setDrawableSize(std::uint32_t(wanted.width()), std::uint32_t(wanted.height()));
}

void PreviewItem::attachToEngine()
{
    if (isAttached_ || !layer_)
        return;
    setAttached(true);
    if (WallpaperEngine* engine = CurrentEngine::get())
        engine->setPreviewLayer(layer_);
}

void PreviewItem::detachFromEngine()
{
    if (!isAttached_)
        return;
    // The flag is cleared even if no engine is running, so the next entry can attach again.
    setAttached(false);
    if (WallpaperEngine* engine = CurrentEngine::get())
        engine->setPreviewLayer(nullptr);
}

void PreviewItem::setAttached(bool attached)
{
    isAttached_ = attached;
    emit attachedChanged();
}

void PreviewItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    DrawableItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // The layer has to exist and have its size before attachToEngine, which returns at once
        // without one.
        if (value.window)
            makeBackingLayer();
        updateDrawableSize();
        if (value.window)
            attachToEngine();
        else
            detachFromEngine();
    } else if (change == ItemDevicePixelRatioHasChanged) {
        updateDrawableSize();
    }
}

void PreviewItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    DrawableItem::geometryChange(newGeometry, oldGeometry);
    updateDrawableSize();
}

} // namespace halcyonite
