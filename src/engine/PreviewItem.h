#pragma once
// The main window's live preview of the current theme: a DrawableItem whose
// layer the engine draws into once per frame, on a quarter-resolution grid
// of its own, always in autopilot (see WallpaperEngine).
//
// Entering a window, the view hands its layer to the running engine
// (found through CurrentEngine); leaving it, or being destroyed, it
// takes it back. The layer is made by the engine's GPU device the first time
// the view enters a window while an engine runs; without an engine the view
// stays empty and never attaches.
//
// Under memory pressure the engine drops the layer while the view still
// counts itself attached: the preview then stands still until the view
// leaves its window and enters one again, which offers the layer anew (and
// the next frame rebuilds what the engine dropped).
//
// Main thread only.

#include "engine/DrawableItem.h"

#include <QSize>

#include <memory>

namespace halcyonite {

class PreviewItem : public DrawableItem {
    Q_OBJECT
    Q_PROPERTY(bool attached READ isAttached NOTIFY attachedChanged)

public:
    // Used when neither the window nor a screen tells the pixel ratio.
    static constexpr double fallbackScale = 2.0;

    explicit PreviewItem(QQuickItem* parent = nullptr);
    ~PreviewItem() override;

    // The layer has been offered to the engine.
    bool isAttached() const { return isAttached_; }
    // None until an engine made one.
    const std::shared_ptr<gpu::DrawableLayer>& layer() const { return layer_; }

    // Pixels of the layer: the view's size at its window's pixel ratio.
    void updateDrawableSize();
    void attachToEngine();
    void detachFromEngine();

    // At least one pixel each way, rounded down.
    static QSize drawableSize(const QSizeF& bounds, double scale);

signals:
    void attachedChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void makeBackingLayer();
    double backingScale() const;
    void setAttached(bool attached);

    std::shared_ptr<gpu::DrawableLayer> layer_;
    bool isAttached_ = false;
};

} // namespace halcyonite
