#include "ui/gizmos/FormulaPageItem.h"

#include <QUrl>

#include "platform/web/WebView.h"
#include "ui/gizmos/LaTeXFormulaPage.h"

namespace halcyonite::ui {

FormulaPageItem::FormulaPageItem(QQuickItem* parent)
    // The formula's view names the formula to a reader; the page's own
    // document (empty to a reader, and reported focused beside the card
    // that has the focus) stays out of the reader's tree.
    : ShownWebViewItem(platform::WebView::Options{.privateProfile = true, .refuseNetwork = true,
                                                  .pageForReaders = false},
                       parent)
{}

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
    return refusedBefore_ + (view() ? view()->refusedRequests() : 0);
}

void FormulaPageItem::viewMade(platform::WebView& made)
{
    connect(&made, &platform::WebView::loadFinished, this, [this] {
        ++loads_;
        emit loaded();
    });
    connect(&made, &platform::WebView::consoleMessage, this, &FormulaPageItem::consoleMessage);
    reload();
}

void FormulaPageItem::viewGoing(platform::WebView& going)
{
    refusedBefore_ += going.refusedRequests();
}

void FormulaPageItem::reload()
{
    if (view() && isComponentComplete())
        view()->loadHtml(page(), QUrl(QString::fromLatin1(kFormulaPageBaseUrl)));
}

} // namespace halcyonite::ui
