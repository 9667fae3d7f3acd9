#pragma once
// The Qt Quick item that shows a drawable layer's frames: the picture of one
// display on its desktop window, and the main window's preview.
//
// The render thread presents a frame (a texture and a fence); the item keeps
// the newest one and asks for a repaint; it never blocks the render thread.
// In the scene graph's sync the item wraps the texture and lets the frame it
// showed before go, with a fence of its own so the render thread's GPU does
// not draw into that texture while Qt Quick may still read it; the GL of Qt
// Quick's context waits for the new frame's fence only as the window renders,
// after the sync has let the main thread go, so the main thread never waits
// for an unfinished frame.
//
// While a frame waits for the repaint that shows it, the layer lends the
// render thread no drawable, so no frame is drawn that the window would
// never show. (A frame that still came while an older one waits would
// replace it, the older one going back to the layer at once.) Frames need a GL context that shares
// objects with the render thread's (Qt::AA_ShareOpenGLContexts and the OpenGL
// scene graph).

#include <QQuickItem>

#include <memory>

namespace halcyonite {

namespace gpu {
class DrawableLayer;
class PresentedDrawable;
} // namespace gpu

class DrawableItem : public QQuickItem {
    Q_OBJECT

public:
    explicit DrawableItem(QQuickItem* parent = nullptr);
    ~DrawableItem() override;

    // Becomes the layer's consumer (replacing any earlier one); null: none.
    void attach(const std::shared_ptr<gpu::DrawableLayer>& layer);
    // Drops what the item shows and what waits, so a window shown again does
    // not show an old picture before the next frame arrives.
    void clearContent();

    // Frames taken into the scene graph so far.
    quint64 shownFrames() const;
    // Frames the layer presented to the item so far, shown or not.
    quint64 presentedFrames() const;

protected:
    // Frames drawn opaque ignore their alpha (the preview); the desktop's
    // let what lies below show through (the default).
    void setFramesHaveAlpha(bool hasAlpha) { framesHaveAlpha_ = hasAlpha; }
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    // Shared by the layer's consumer (render thread) and the item.
    struct Mailbox;

    std::shared_ptr<Mailbox> mailbox_;
    std::shared_ptr<gpu::DrawableLayer> layer_;
    bool clearRequested_ = false; // read during the scene-graph sync only
    bool framesHaveAlpha_ = true;
};

} // namespace halcyonite
