#include "ui/gizmos/ShownWebViewItem.h"

#include <QQuickWindow>

namespace halcyonite::ui {

ShownWebViewItem::ShownWebViewItem(platform::WebView::Options options, QQuickItem* parent)
    : QQuickItem(parent), options_(std::move(options))
{}

ShownWebViewItem::~ShownWebViewItem() = default;

void ShownWebViewItem::viewGoing(platform::WebView&) {}

void ShownWebViewItem::componentComplete()
{
    QQuickItem::componentComplete();
    updateView();
}

void ShownWebViewItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        updateView();
}

void ShownWebViewItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (view_)
        view_->setGeometry({{0, 0}, newGeometry.size()});
}

void ShownWebViewItem::updateView()
{
    const bool shown = isComponentComplete() && isVisible() && window();
    if (shown == hasView())
        return;
    if (!shown) {
        viewGoing(*view_);
        view_.reset();
        emit hasViewChanged();
        return;
    }
    view_ = std::make_unique<platform::WebView>(this, options_);
    view_->setGeometry({{0, 0}, size()});
    view_->setVisible(true);
    emit hasViewChanged();
    viewMade(*view_);
}

} // namespace halcyonite::ui
