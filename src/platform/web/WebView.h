#pragma once
// A web page shown in a Qt Quick item: QtWebEngine's WebEngineView with a
// transparent background, so whatever lies beneath shows where the page
// draws nothing.
//
//     platform::WebView::prepareApplication();   // before QGuiApplication
//     ...
//     platform::WebView view(parentItem);        // hidden, empty
//     view.loadHtml(page);                       // no base URL
//     view.loadHtml(page, QUrl("qrc:/pages/"));   // resources beside it
//     view.evaluate(script, [](const QVariant& result) { ... });
//     connect(&view, &WebView::loadFinished, ...);
//
// Pages run in at most `rendererProcessLimit` renderer processes (Chromium
// processes) that they share: make a view only while it is shown or about
// to be, and destroy it when it is no longer needed. Main thread only.

#include <QObject>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>

class QQuickItem;

namespace halcyonite::platform {

class PrivateProfile;

class WebView : public QObject {
    Q_OBJECT

public:
    // The script's result; an invalid value when the evaluation gave none
    // (the script threw, returned nothing, or the page went away).
    using ScriptDone = std::function<void(const QVariant& result)>;

    // Left to itself the web engine starts a renderer process for every
    // page, some 60 MB each: the garden catalogue's eighteen plants alone
    // held 1.4 GB. Ours are small pictures of our own; two processes carry
    // them all.
    static constexpr int rendererProcessLimit = 2;

    // The web engine's settings, before the application object is made
    // (a renderer process limit the environment's engine flags already
    // give is kept). The web engine's libraries are loaded only with the
    // first view.
    static void prepareApplication();

    struct Options {
        // A profile of its own that keeps nothing, in memory or on disk,
        // beyond the view's life.
        bool privateProfile = false;
        // Refuses every request but the page's own resources (qrc:, data:,
        // blob:, about:); needs privateProfile.
        bool refuseNetwork = false;
        // Views given the same name share one such private profile (and,
        // where the engine can, renderer processes) instead of one each;
        // it lives while any of them does. The first view's refuseNetwork
        // holds for all, and refusedRequests() counts the profile's.
        // Needs privateProfile.
        QString sharedProfile;
        // Off: the page's own scripts never run, so a page of markup and
        // CSS alone cannot do more than it shows. evaluate() is then of no
        // use on the view.
        bool pageScripts = true;
        // Off: the page is a picture whose owner names it to a screen
        // reader; the page's own document (empty to a reader) is left out of
        // the reader's tree.
        bool pageForReaders = true;
    };

    // A hidden, empty view inside `parentItem`.
    explicit WebView(QQuickItem* parentItem);
    WebView(QQuickItem* parentItem, Options options);
    ~WebView() override;
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    // False when the web engine's view could not be made (its QML module is
    // missing); the view then does nothing and never reports a load.
    bool isValid() const { return item_ != nullptr; }
    QQuickItem* item() const { return item_; }

    // Loads the page text. With no base URL it reaches nothing outside
    // itself; with one, its relative and same-scheme references resolve
    // there.
    void loadHtml(const QString& html, const QUrl& baseUrl = {});
    // Runs a script in the current page; `done`, when given, is called with
    // the result later, never before evaluate returns, and not at all once
    // the view is destroyed.
    void evaluate(const QString& script, ScriptDone done = {});

    void setVisible(bool visible);
    bool isVisible() const;
    // Covers the parent item and follows its size.
    void fillParent();
    // Position and size in the parent item's coordinates.
    void setGeometry(const QRectF& geometry);
    QRectF geometry() const;
    // Views with a higher z cover those with a lower one.
    void setZ(double z);

    // The page's process ended by other means than the view letting it go,
    // and no page has loaded since.
    bool isPageLost() const;

    // Views alive in this process.
    static int liveCount();
    // Requests refused since the view was made (Options::refuseNetwork).
    int refusedRequests() const;
    // The web engine profile the page runs in: views sharing a profile give
    // the same object.
    QObject* profile() const;

signals:
    void loadFinished();
    // Also when a load was stopped by a newer one.
    void loadFailed();
    // The page's process ended; unless the view let it go, the view then
    // says in the page's place that the page cannot be shown, until a page
    // loads again.
    void renderProcessTerminated();
    // The page wrote to its console; level: 0 information, 1 warning,
    // 2 error.
    void consoleMessage(int level, const QString& message);

private slots:
    void onScriptAnswered(int token, const QVariant& result);
    void onLoadEnded(bool succeeded);
    void onRenderProcessEnded(bool lost, int code);
    void onConsoleLogged(int level, const QString& message);

private:
    void showLostPageNotice();

    QQuickItem* item_ = nullptr;
    // Made the first time the page is lost.
    QQuickItem* notice_ = nullptr;
    // A profile of this view's own, or the one it shares by name.
    std::shared_ptr<PrivateProfile> profile_;
    int lastToken_ = 0;
    std::map<int, ScriptDone> waiting_;
};

} // namespace halcyonite::platform
