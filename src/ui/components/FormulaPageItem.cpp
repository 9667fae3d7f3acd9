/*
 * Keeps a web view in step with the item: updateView makes or drops it as visibility and window
 * change, and reload fills it with the page built from latex_ and textColor_. The setters store
 * and announce a value before they reload. reload does nothing while there is no view or the
 * component is incomplete, so a value set then is only stored.
 */
#include "ui/components/FormulaPageItem.h"

#include <QQuickWindow>
#include <QUrl>

#include "platform/web/WebView.h"
#include "ui/components/LaTeXFormulaPage.h"

namespace halcyonite::ui {

FormulaPageItem::FormulaPageItem(QQuickItem* parent) : QQuickItem(parent) {}

FormulaPageItem::~FormulaPageItem() = default;

void FormulaPageItem::setLatex(const QString& latex)
{
    // Every write reloads, as every update of the view does.
    latex_ = latex;
    emit latexChanged();
    reload();
}

void FormulaPageItem::setTextColor(const QString& color)
{
    textColor_ = color;
    emit textColorChanged();
    reload();
}

QString FormulaPageItem::page() const
{
    return formulaPage(latex_, textColor_);
}

int FormulaPageItem::refusedRequests() const
{
    // With 2 refusals carried over from dropped views and 3 in the present one, the result is 5.
    return refusedBefore_ + (view_ ? view_->refusedRequests() : 0);
}

void FormulaPageItem::componentComplete()
{
    QQuickItem::componentComplete();
    updateView();
}

void FormulaPageItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // Either change can alter the answer, since a view needs both a visible item and a window.
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        updateView();
}

void FormulaPageItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (view_)
        view_->setGeometry({{0, 0}, newGeometry.size()});
}

void FormulaPageItem::updateView()
{
    const bool shown = isVisible() && window();
    if (shown == hasView())
        return;
    if (!shown) {
        // The count goes with the view, so it must be added up before the reset.
        refusedBefore_ += view_->refusedRequests();
        view_.reset();
        emit hasViewChanged();
        return;
    }
    view_ = std::make_unique<platform::WebView>(this, platform::WebView::Options{.privateProfile = true,
                                                                                  .refuseNetwork = true});
    view_->setGeometry({{0, 0}, size()});
    view_->setVisible(true);
    // Connected before the reload below, so the end of the first page is counted too.
    connect(view_.get(), &platform::WebView::loadFinished, this, [this] {
        ++loads_;
        emit loaded();
    });
    connect(view_.get(), &platform::WebView::consoleMessage, this, &FormulaPageItem::consoleMessage);
    emit hasViewChanged();
    reload();
}

void FormulaPageItem::reload()
{
    if (view_ && isComponentComplete())
        view_->loadHtml(page(), QUrl(QString::fromLatin1(kFormulaPageBaseUrl)));
}

} // namespace halcyonite::ui
