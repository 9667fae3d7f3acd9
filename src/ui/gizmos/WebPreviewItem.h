#pragma once
// The web view under a small picture of the settings window that a web page
// draws (the garden's plant and watering-can previews): transparent, no page
// scripts (the pictures move by CSS animation alone), no network, no input
// (the page is a picture; the items above it take the clicks), out of a
// screen reader's tree (the preview's item names the picture), and one
// private profile shared by every such preview.
//
// The web view exists only while the item is shown (ShownWebViewItem), and
// draws only while some part of the item is in sight. A subclass says which
// page to load: pageToLoad() after any change of its inputs (none when the
// view shows that page already), and forgetLoadedPage() when a new view
// starts empty. Changes made together
// (one binding update setting several inputs) load at most one page: the
// check runs once, after the current event.

#include "ui/gizmos/ShownWebViewItem.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class WebPreviewItem : public halcyonite::ui::ShownWebViewItem {
    Q_OBJECT
    QML_ANONYMOUS

    // Pages handed to this item's web views since it was made.
    Q_PROPERTY(int loads READ loads NOTIFY loadsChanged)
    // Pages the web views reported loaded.
    Q_PROPERTY(int finishedLoads READ finishedLoads NOTIFY finishedLoadsChanged)

public:
    // The name of the profile every preview shares.
    static constexpr char sharedProfileName[] = "settings-previews";

    explicit WebPreviewItem(QQuickItem* parent = nullptr);

    int loads() const { return loads_; }
    int finishedLoads() const { return finishedLoads_; }

signals:
    void loadsChanged();
    void finishedLoadsChanged();

protected:
    virtual std::optional<QString> pageToLoad() = 0;
    virtual void forgetLoadedPage() = 0;
    // An input changed: the page is checked once the current event is done.
    void inputsChanged();

    void viewMade(platform::WebView& made) override;

private:
    void loadIfChanged();

    bool checkPending_ = false;
    int loads_ = 0;
    int finishedLoads_ = 0;
};

} // namespace halcyonite::ui
