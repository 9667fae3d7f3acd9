#pragma once
// The web view under a small picture of the settings window that a web page
// draws (the garden's plant and watering-can previews): transparent, no page
// scripts (the pictures move by CSS animation alone), no network, no input
// (the page is a picture; the items above it take the clicks), and one
// private profile shared by every such preview.
//
// A web view costs a renderer process, so one exists only while the item is
// visible in a window: made when the item is shown, destroyed when it is
// hidden. A subclass says which page to load: pageToLoad() after any change
// of its inputs (none when the view shows that page already), and
// forgetLoadedPage() when a new view starts empty. Changes made together
// (one binding update setting several inputs) load at most one page: the
// check runs once, after the current event.

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace halcyonite::platform {
class WebView;
}

namespace halcyonite::ui {

class WebPreviewItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(bool hasView READ hasView NOTIFY hasViewChanged)
    // Pages handed to this item's web views since it was made.
    Q_PROPERTY(int loads READ loads NOTIFY loadsChanged)
    // Pages the web views reported loaded.
    Q_PROPERTY(int finishedLoads READ finishedLoads NOTIFY finishedLoadsChanged)

public:
    // The name of the profile every preview shares.
    static constexpr char sharedProfileName[] = "settings-previews";

    explicit WebPreviewItem(QQuickItem* parent = nullptr);
    ~WebPreviewItem() override;

    bool hasView() const { return view_ != nullptr; }
    int loads() const { return loads_; }
    int finishedLoads() const { return finishedLoads_; }
    // The view while there is one (tests read the page through it).
    platform::WebView* view() const { return view_.get(); }

signals:
    void hasViewChanged();
    void loadsChanged();
    void finishedLoadsChanged();

protected:
    virtual std::optional<QString> pageToLoad() = 0;
    virtual void forgetLoadedPage() = 0;
    // An input changed: the page is checked once the current event is done.
    void inputsChanged();

    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void updateView();
    void loadIfChanged();

    std::unique_ptr<platform::WebView> view_;
    bool checkPending_ = false;
    int loads_ = 0;
    int finishedLoads_ = 0;
};

} // namespace halcyonite::ui
