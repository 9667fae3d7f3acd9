/*
 * Makes a web view when the item is complete, visible and in a window, drops it when one of these
 * ends, and feeds it pages. Completion, visibility and scene changes go through updateView(),
 * which makes or drops the view; input changes queue loadIfChanged(). A new view calls
 * loadIfChanged() directly, so each page passes through there, after the subclass's pageToLoad()
 * has named it.
 */
#include "ui/components/WebPreviewItem.h"

#include <QQuickWindow>

#include "platform/web/WebView.h"

namespace halcyonite::ui {

WebPreviewItem::WebPreviewItem(QQuickItem* parent) : QQuickItem(parent) {}

WebPreviewItem::~WebPreviewItem() = default;

void WebPreviewItem::inputsChanged()
{
    // Without a view nothing needs queueing: the next view forgets the loaded page and asks for
    // one at once, so the change is not lost.
    if (checkPending_ || !view_)
        return;
    checkPending_ = true;
    QMetaObject::invokeMethod(this, &WebPreviewItem::loadIfChanged, Qt::QueuedConnection);
}

void WebPreviewItem::componentComplete()
{
    QQuickItem::componentComplete();
    updateView();
}

void WebPreviewItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        updateView();
}

void WebPreviewItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (view_)
        view_->setGeometry({{0, 0}, newGeometry.size()});
}

void WebPreviewItem::updateView()
{
    const bool shown = isComponentComplete() && isVisible() && window();
    if (shown == hasView())
        return;
    if (!shown) {
        view_.reset();
        emit hasViewChanged();
        return;
    }
    view_ = std::make_unique<platform::WebView>(
        this, platform::WebView::Options{.privateProfile = true,
                                         .refuseNetwork = true,
                                         .sharedProfile = QString::fromLatin1(sharedProfileName),
                                         .pageScripts = false});
    view_->setGeometry({{0, 0}, size()});
    if (QQuickItem* page = view_->item())
        page->setEnabled(false);
    view_->setVisible(true);
    connect(view_.get(), &platform::WebView::loadFinished, this, [this] {
        ++finishedLoads_;
        emit finishedLoadsChanged();
    });
    emit hasViewChanged();
    // A new view shows nothing: its first page always loads, now.
    forgetLoadedPage();
    loadIfChanged();
}

void WebPreviewItem::loadIfChanged()
{
    // Cleared before the view is tested, because the view may have gone since the check was
    // queued; a flag left set would make inputsChanged() return early from then on.
    checkPending_ = false;
    if (!view_)
        return;
    if (const std::optional<QString> page = pageToLoad()) {
        view_->loadHtml(*page);
        ++loads_;
        emit loadsChanged();
    }
}

} // namespace halcyonite::ui
