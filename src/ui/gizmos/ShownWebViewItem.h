#pragma once
// A Qt Quick item with a web view inside that exists only while the item is
// visible in a window: a web view costs a renderer process, so it is made
// when the item is shown and destroyed when it is hidden, and it always
// covers the item. A subclass says how the view is made (its options), what
// to do with a new view (connect it, load its page) and what to keep from a
// view before it goes.

#include "platform/web/WebView.h"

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

    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void updateView();

    platform::WebView::Options options_;
    std::unique_ptr<platform::WebView> view_;
};

} // namespace halcyonite::ui
