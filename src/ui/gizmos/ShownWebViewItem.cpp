/*
 * Ties the life of a web view to the item being complete, visible and in a window, and optionally
 * its drawing to being in sight. Changes of visibility or scene lead to updateView(), which makes
 * or destroys the view; geometry changes and the per-frame signal lead to updateSight(), which
 * only shows or hides it.
 */
#include "ui/gizmos/ShownWebViewItem.h"

#include <QQuickWindow>

namespace halcyonite::ui {

ShownWebViewItem::ShownWebViewItem(platform::WebView::Options options, QQuickItem* parent)
    : QQuickItem(parent), options_(std::move(options))
{}

ShownWebViewItem::~ShownWebViewItem()
{
    // The view goes with its member, without viewGoing(): a virtual call from here would no longer
    // reach the subclass.
    QObject::disconnect(frameWatch_);
}

void ShownWebViewItem::viewGoing(platform::WebView&) {}

void ShownWebViewItem::setDrawsOnlyInSight(bool only)
{
    drawsOnlyInSight_ = only;
    followWindow(window());
    updateSight();
}

bool ShownWebViewItem::inSight() const
{
    const QQuickWindow* shownIn = window();
    if (!shownIn || !isVisible() || width() <= 0 || height() <= 0)
        return false;
    // Works in scene coordinates: the item's rectangle is cut by the window, then by each clipping
    // ancestor, and whatever remains is in sight. Ancestors that do not clip leave it unchanged.
    QRectF seen = mapRectToScene(boundingRect()).intersected(QRectF(0, 0, shownIn->width(), shownIn->height()));
    for (const QQuickItem* up = parentItem(); up && !seen.isEmpty(); up = up->parentItem())
        if (up->clip())
            seen = seen.intersected(up->mapRectToScene(up->boundingRect()));
    return !seen.isEmpty();
}

void ShownWebViewItem::componentComplete()
{
    QQuickItem::componentComplete();
    updateView();
}

void ShownWebViewItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // The new window is null when the item leaves its scene; followWindow() then only drops the
    // old connection.
    if (change == ItemSceneChange)
        followWindow(value.window);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        updateView();
}

void ShownWebViewItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (view_)
        view_->setGeometry({{0, 0}, newGeometry.size()});
    updateSight();
}

void ShownWebViewItem::followWindow(QQuickWindow* window)
{
    QObject::disconnect(frameWatch_);
    frameWatch_ = {};
    // Before each frame is synchronised: after a scroll moved the item and
    // before the frame that shows it is drawn.
    if (drawsOnlyInSight_ && window)
        frameWatch_ = connect(window, &QQuickWindow::afterAnimating, this, &ShownWebViewItem::updateSight);
}

void ShownWebViewItem::updateSight()
{
    if (!view_)
        return;
    const bool draws = !drawsOnlyInSight_ || inSight();
    // Runs every frame while watching, so the view is touched only when the answer changes.
    if (view_->isVisible() != draws)
        view_->setVisible(draws);
}

void ShownWebViewItem::updateView()
{
    // Visibility can change before the item is complete; waiting for completion lets its initial
    // properties be set first.
    const bool shown = isComponentComplete() && isVisible() && window();
    if (shown == hasView())
        return;
    if (!shown) {
        // The subclass gets its last look while the view still exists; listeners hear of the
        // change once hasView() is false.
        viewGoing(*view_);
        view_.reset();
        emit hasViewChanged();
        return;
    }
    view_ = std::make_unique<platform::WebView>(this, options_);
    view_->setGeometry({{0, 0}, size()});
    updateSight();
    emit hasViewChanged();
    // Called last, so the subclass receives a view already sized and with its visibility settled.
    viewMade(*view_);
}

} // namespace halcyonite::ui
