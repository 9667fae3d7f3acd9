/*
 * Loads pages into the preview's web view and counts them. Input changes are gathered into one
 * queued check, while a new view is checked at once; both paths end in loadIfChanged(), which asks
 * the subclass for a page.
 */
#include "ui/gizmos/WebPreviewItem.h"

namespace halcyonite::ui {

WebPreviewItem::WebPreviewItem(QQuickItem* parent)
    : ShownWebViewItem(platform::WebView::Options{.privateProfile = true,
                                                  .refuseNetwork = true,
                                                  .sharedProfile = QString::fromLatin1(sharedProfileName),
                                                  .pageScripts = false,
                                                  .pageForReaders = false},
                       parent)
{
    // The pictures move on their own: out of sight they would draw for nobody.
    setDrawsOnlyInSight(true);
}

void WebPreviewItem::inputsChanged()
{
    // Without a view nothing is queued, since viewMade() checks the inputs when one appears.
    if (checkPending_ || !hasView())
        return;
    checkPending_ = true;
    QMetaObject::invokeMethod(this, &WebPreviewItem::loadIfChanged, Qt::QueuedConnection);
}

void WebPreviewItem::viewMade(platform::WebView& made)
{
    if (QQuickItem* page = made.item())
        page->setEnabled(false);
    connect(&made, &platform::WebView::loadFinished, this, [this] {
        ++finishedLoads_;
        emit finishedLoadsChanged();
    });
    // A new view shows nothing: its first page always loads, now.
    forgetLoadedPage();
    loadIfChanged();
}

void WebPreviewItem::loadIfChanged()
{
    // Cleared before the view test: if the view went away while the check was queued, later
    // changes must still be able to queue another.
    checkPending_ = false;
    if (!hasView())
        return;
    if (const std::optional<QString> page = pageToLoad()) {
        view()->loadHtml(*page);
        ++loads_;
        emit loadsChanged();
    }
}

} // namespace halcyonite::ui
