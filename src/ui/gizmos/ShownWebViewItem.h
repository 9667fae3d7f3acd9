#pragma once
// A Qt Quick item with a web view inside that exists only while the item is
// visible in a window: a web view costs a renderer process, so it is made
// when the item is shown and destroyed when it is hidden, and it always
// covers the item. A subclass says how the view is made (its options), what
// to do with a new view (connect it, load its page) and what to keep from a
// view before it goes.
//
// A subclass whose pages move on their own may also ask that its view stop
// drawing while no part of the item is in sight: scrolled out of a clipping
// ancestor (a scrolling page, a strip) or out of the window. The view is then
// hidden, not destroyed, so its page stays loaded and comes back as it was;
// the web engine draws no frames for a hidden view. The garden catalogue's
// animated plants below the fold otherwise kept the window drawing pictures
// nobody saw, and on software rendering its main thread too busy to answer
// a screen reader in time.

#include "platform/web/WebView.h"

#include <QMetaObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace halcyonite::ui {

class ShownWebViewItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(bool hasView READ hasView NOTIFY hasViewChanged)

public:
    ~ShownWebViewItem() override;

    bool hasView() const { return view_ != nullptr; }
    // Whether some part of the item lies inside the window and every
    // clipping ancestor.
    bool inSight() const;
    // The view while there is one (tests read the page through it).
    platform::WebView* view() const { return view_.get(); }

signals:
    void hasViewChanged();

protected:
    ShownWebViewItem(platform::WebView::Options options, QQuickItem* parent);

    // A new, empty view, shown and sized.
    virtual void viewMade(platform::WebView& view) = 0;
    // The view is about to be destroyed.
    virtual void viewGoing(platform::WebView& view);
    // Off by default: the view draws whenever the item is shown.
    void setDrawsOnlyInSight(bool only);

    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void updateView();
    void followWindow(QQuickWindow* window);
    void updateSight();

    platform::WebView::Options options_;
    std::unique_ptr<platform::WebView> view_;
    bool drawsOnlyInSight_ = false;
    // Checked once a frame: scrolling moves the item without telling it.
    QMetaObject::Connection frameWatch_;
};

} // namespace halcyonite::ui
