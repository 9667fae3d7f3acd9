#include "platform/web/WebView.h"

#include "platform/Log.h"
#include "platform/web/WebProfileModule.h"

#include <QCoreApplication>
#include <QJSValue>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>
#include <QLibrary>
#include <QQuickWindow>

#include <atomic>
#include <string>

#include <unistd.h>

namespace halcyonite::platform {

namespace {

std::atomic<int> liveViews{0};

// Script answers and load ends come back as signals of the view itself, so
// the C++ side needs no JavaScript callable of its own.
constexpr char viewQml[] = R"qml(
import QtQuick
import QtWebEngine
WebEngineView {
    id: view
    signal scriptAnswered(int token, var result)
    signal loadEnded(bool succeeded)
    signal renderProcessEnded(bool lost, int code)
    signal consoleLogged(int level, string message)
    property bool fillsParent: false
    anchors.fill: fillsParent ? parent : undefined
    visible: false
    backgroundColor: "transparent"
    property bool pageScripts: true
    settings.javascriptEnabled: pageScripts
    property bool pageForReaders: true
    Accessible.ignored: !pageForReaders
    function evaluate(token, script) {
        view.runJavaScript(script, function (result) { view.scriptAnswered(token, result) })
    }
    // The page's process ended by other means than the view letting it go
    // (killed, crashed, or it could not start): the page is gone until a
    // page loads again.
    property bool pageLost: false
    onLoadingChanged: function (info) {
        if (info.status === WebEngineView.LoadSucceededStatus) {
            view.pageLost = false
            view.loadEnded(true)
        } else if (info.status !== WebEngineView.LoadStartedStatus) {
            view.loadEnded(false)
        }
    }
    onRenderProcessTerminated: function (status, code) {
        view.pageLost = status !== WebEngineView.NormalTerminationStatus
        view.renderProcessEnded(view.pageLost, code)
    }
    onJavaScriptConsoleMessage: function (level, message, line, source) { view.consoleLogged(level, message) }
    // The engine draws the page through an item of its own inside the view.
    // When the page's process ends, the engine lets that item go later, and
    // as the item leaves the view it takes only its own visibility: hidden
    // by the view alone, it turns visible and calls into the part of the
    // engine that went with the process, ending the whole program (SIGSEGV
    // on the main thread). Every hidden view the garden keeps, and the
    // previews out of sight, were exposed. Hidden itself, the item stays
    // hidden as it goes; the engine shows it again with the view.
    function hideEngineItems() {
        if (view.visible)
            return
        for (let i = 0; i < view.children.length; ++i)
            view.children[i].visible = false
    }
    onVisibleChanged: hideEngineItems()
    onChildrenChanged: hideEngineItems()
}
)qml";

// What a view whose page was lost shows in the page's place. A sibling of
// the view, not a child: a screen reader sees only the page inside a web
// view.
constexpr char lostPageNoticeQml[] = R"qml(
import QtQuick
Text {
    property Item view
    x: view.x
    y: view.y
    z: view.z + 1
    width: view.width
    height: view.height
    visible: view.visible && view.pageLost
    text: "This page cannot be shown: its web process ended."
    color: "white"
    style: Text.Outline
    styleColor: "black"
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    font.pixelSize: Math.max(10, Math.min(18, height / 4))
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.ignored: !visible
}
)qml";

// One engine makes every view; it lives as long as the application object.
QQmlComponent* viewComponent()
{
    static QPointer<QQmlComponent> component;
    if (!component) {
        auto* engine = new QQmlEngine(QCoreApplication::instance());
        component = new QQmlComponent(engine, engine);
        component->setData(viewQml, QUrl(QStringLiteral("qrc:/halcyonite/platform/WebView.qml")));
        if (component->isError())
            log::error(log::withProductPrefix("web views unavailable: " + component->errorString().toStdString()));
    }
    return component;
}

// Each load hands the view's handler its loading information as a
// JavaScript value, and that holds the page's address: for a page loaded
// from text, the whole page, base64-coded, some 70 KB for a garden plant.
// The views' engine runs almost no JavaScript, so its collector seldom runs
// on its own, and those values stayed in memory: megabytes each time the
// garden or its previews were shown. Once loads have ended or views have
// gone, the engine collects, once for however many ended together.
void collectPageGarbageSoon(QQmlEngine* engine)
{
    static bool pending = false;
    if (pending || !engine)
        return;
    pending = true;
    QTimer::singleShot(0, engine, [engine] {
        pending = false;
        engine->collectGarbage();
    });
}

QVariant plainValue(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>()) {
        const auto js = value.value<QJSValue>();
        return js.isUndefined() || js.isNull() ? QVariant() : js.toVariant();
    }
    return value;
}

void logRefusal(const QUrl& url)
{
    log::info(log::withProductPrefix("web view refused " + url.toDisplayString().toStdString()));
}

// Loaded with the first private profile; none when it cannot be found.
const WebProfileModule* profileModule()
{
    static const WebProfileModule* module = []() -> const WebProfileModule* {
        // Beside the application once installed; in the build tree, where
        // it was built.
        const QStringList places{QCoreApplication::applicationDirPath()
                                     + QStringLiteral("/libhalcyonite_web_profiles.so"),
                                 QStringLiteral(HALCYONITE_WEB_PROFILES_MODULE)};
        QString errors;
        for (const QString& place : places) {
            QLibrary library(place);
            if (const auto entry = reinterpret_cast<HalcyoniteWebProfileModuleEntry>(
                    library.resolve(HALCYONITE_WEB_PROFILE_MODULE_ENTRY)))
                return entry();
            errors += QStringLiteral(" ") + library.errorString();
        }
        log::error(log::withProductPrefix("private web profiles unavailable:" + errors.toStdString()));
        return nullptr;
    }();
    return module;
}

} // namespace

// An off-the-record profile, perhaps refusing the network; shared by name
// between views that ask for it. Main thread only, as the views are.
class PrivateProfile {
public:
    explicit PrivateProfile(bool refuseNetwork)
    {
        if (const WebProfileModule* module = profileModule())
            profile.reset(module->makePrivateProfile(refuseNetwork, logRefusal));
    }
    PrivateProfile(const PrivateProfile&) = delete;
    PrivateProfile& operator=(const PrivateProfile&) = delete;

    static std::shared_ptr<PrivateProfile> shared(const QString& name, bool refuseNetwork)
    {
        static std::map<QString, std::weak_ptr<PrivateProfile>> profiles;
        std::weak_ptr<PrivateProfile>& slot = profiles[name];
        std::shared_ptr<PrivateProfile> found = slot.lock();
        if (!found) {
            found = std::make_shared<PrivateProfile>(refuseNetwork);
            slot = found;
        }
        return found;
    }

    int refused() const { return profile ? profileModule()->refusedRequests(profile.get()) : 0; }

    std::unique_ptr<QObject> profile; // the web engine's profile
};

void WebView::prepareApplication()
{
    // All the web engine asks of the application object, set before it is
    // made: GL contexts that share with Qt Quick's, and Qt Quick on OpenGL.
    // The engine itself is loaded with the first view.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // The engine reads its flags from the environment when it starts.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // As root, Chromium refuses to start a page's process inside its
    // sandbox, and refuses by ending the whole process (status 1) the moment
    // the first page starts: a person who chose the ticker would lose the
    // wallpaper and the window. The sandbox keeps a page's process away from
    // the rest of the system, which a process already running as root is
    // not kept from anyway; and the pages shown are our own.
    if ((::getuid() == 0 || ::geteuid() == 0) && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
        && !flags.contains("--no-sandbox")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        log::info(log::withProductPrefix("running as root, where the web engine's sandbox cannot start: web pages "
                                         "(the ticker, the garden, the formula view) run without it. Start "
                                         "Halcyonite as your own user to keep it."));
    }
    if (!flags.contains("--renderer-process-limit")) {
        flags += " --renderer-process-limit=" + QByteArray::number(rendererProcessLimit);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    }
}

WebView::WebView(QQuickItem* parentItem) : WebView(parentItem, Options{}) {}

WebView::WebView(QQuickItem* parentItem, Options options)
{
    ++liveViews;
    QQmlComponent* component = viewComponent();
    if (!component || component->isError())
        return;
    QObject* made = component->beginCreate(component->engine()->rootContext());
    item_ = qobject_cast<QQuickItem*>(made);
    if (!item_) {
        delete made;
        return;
    }
    item_->setParent(this);
    item_->setParentItem(parentItem);
    if (options.privateProfile) {
        // The page is made with the view, so the profile is set before
        // completion.
        profile_ = options.sharedProfile.isEmpty()
            ? std::make_shared<PrivateProfile>(options.refuseNetwork)
            : PrivateProfile::shared(options.sharedProfile, options.refuseNetwork);
        if (profile_->profile)
            item_->setProperty("profile", QVariant::fromValue(profile_->profile.get()));
    }
    item_->setProperty("pageScripts", options.pageScripts);
    item_->setProperty("pageForReaders", options.pageForReaders);
    component->completeCreate();
    connect(item_, SIGNAL(scriptAnswered(int, QVariant)), this, SLOT(onScriptAnswered(int, QVariant)));
    connect(item_, SIGNAL(loadEnded(bool)), this, SLOT(onLoadEnded(bool)));
    connect(item_, SIGNAL(renderProcessEnded(bool, int)), this, SLOT(onRenderProcessEnded(bool, int)));
    connect(item_, SIGNAL(consoleLogged(int, QString)), this, SLOT(onConsoleLogged(int, QString)));
}

WebView::~WebView()
{
    --liveViews;
    waiting_.clear();
    // The notice follows the view: it goes first.
    delete notice_;
    notice_ = nullptr;
    if (item_) {
        // Nothing the page does while it goes reaches the owner any more.
        item_->disconnect(this);
        // A load cut short by the view's end leaves its start's value.
        collectPageGarbageSoon(qmlEngine(item_));
        // The page's process ends with its view, before its profile.
        delete item_;
        item_ = nullptr;
    }
}

void WebView::loadHtml(const QString& html, const QUrl& baseUrl)
{
    if (item_)
        QMetaObject::invokeMethod(item_, "loadHtml", Q_ARG(QString, html), Q_ARG(QUrl, baseUrl));
}

void WebView::evaluate(const QString& script, ScriptDone done)
{
    if (!item_) {
        // Answered as a failed evaluation would be, later as promised.
        if (done)
            QTimer::singleShot(0, this, [done = std::move(done)] { done(QVariant()); });
        return;
    }
    const int token = ++lastToken_;
    if (done)
        waiting_.emplace(token, std::move(done));
    QMetaObject::invokeMethod(item_, "evaluate", Q_ARG(QVariant, token), Q_ARG(QVariant, script));
}

void WebView::onScriptAnswered(int token, const QVariant& result)
{
    auto found = waiting_.find(token);
    if (found == waiting_.end())
        return;
    ScriptDone done = std::move(found->second);
    waiting_.erase(found);
    done(plainValue(result));
}

void WebView::onLoadEnded(bool succeeded)
{
    collectPageGarbageSoon(qmlEngine(item_));
    succeeded ? emit loadFinished() : emit loadFailed();
}

void WebView::onRenderProcessEnded(bool lost, int code)
{
    if (lost) {
        log::error(log::withProductPrefix("a web page's process ended (status " + std::to_string(code)
                                          + "); the page cannot be shown until it loads again"));
        showLostPageNotice();
    }
    emit renderProcessTerminated();
}

void WebView::showLostPageNotice()
{
    if (notice_ || !item_)
        return;
    QQmlComponent* view = viewComponent();
    QQmlComponent component(view->engine());
    component.setData(lostPageNoticeQml, QUrl(QStringLiteral("qrc:/halcyonite/platform/LostPageNotice.qml")));
    QObject* made = component.beginCreate(view->engine()->rootContext());
    notice_ = qobject_cast<QQuickItem*>(made);
    if (!notice_) {
        delete made;
        return;
    }
    notice_->setProperty("view", QVariant::fromValue(static_cast<QQuickItem*>(item_)));
    notice_->setParent(this);
    notice_->setParentItem(item_->parentItem());
    component.completeCreate();
}

void WebView::onConsoleLogged(int level, const QString& message)
{
    emit consoleMessage(level, message);
}

bool WebView::isPageLost() const
{
    return item_ && item_->property("pageLost").toBool();
}

int WebView::refusedRequests() const
{
    return profile_ ? profile_->refused() : 0;
}

QObject* WebView::profile() const
{
    return item_ ? item_->property("profile").value<QObject*>() : nullptr;
}

void WebView::setVisible(bool visible)
{
    if (item_)
        item_->setVisible(visible);
}

bool WebView::isVisible() const
{
    return item_ && item_->isVisible();
}

void WebView::fillParent()
{
    if (item_)
        item_->setProperty("fillsParent", true);
}

void WebView::setGeometry(const QRectF& geometry)
{
    if (!item_)
        return;
    item_->setPosition(geometry.topLeft());
    item_->setSize(geometry.size());
}

QRectF WebView::geometry() const
{
    return item_ ? QRectF(item_->position(), item_->size()) : QRectF();
}

void WebView::setZ(double z)
{
    if (item_)
        item_->setZ(z);
}

int WebView::liveCount()
{
    return liveViews.load();
}

} // namespace halcyonite::platform
