// The floor the memory bench compares the application with: one Qt Quick
// window on the same GL driver, a square turning in it, nothing else. Runs
// until it is ended.
//
// With --web-page it also shows one small web page in a QtWebEngine view
// for a few seconds and then destroys the view: what the web engine keeps in
// a process once it has run, whoever its user.

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstring>
#include <memory>

namespace {

constexpr char windowQml[] = R"qml(
import QtQuick
import QtQuick.Window
Window {
    width: 640
    height: 360
    visible: true
    color: "black"
    Rectangle {
        anchors.centerIn: parent
        width: 120
        height: 120
        color: "steelblue"
        RotationAnimator on rotation { from: 0; to: 360; duration: 4000; loops: Animation.Infinite }
    }
}
)qml";

constexpr char pageQml[] = R"qml(
import QtQuick
import QtWebEngine
WebEngineView {
    width: 320
    height: 180
    backgroundColor: "transparent"
    Component.onCompleted: loadHtml("<p style='color:white'>a page</p>")
}
)qml";

constexpr int pageShownMs = 8000;

} // namespace

int main(int argc, char** argv)
{
    const bool webPage = argc > 1 && std::strcmp(argv[1], "--web-page") == 0;
    // All the web engine asks of the application, as the application gives
    // it: the engine itself loads with its QML module, not linked.
    if (webPage)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(windowQml, QUrl(QStringLiteral("bare.qml")));
    const std::unique_ptr<QObject> window(component.create());
    if (!window)
        return 1;
    if (webPage) {
        QQmlComponent pageComponent(&engine);
        pageComponent.setData(pageQml, QUrl(QStringLiteral("page.qml")));
        auto* page = qobject_cast<QQuickItem*>(pageComponent.create());
        if (!page)
            return 1;
        page->setParentItem(qobject_cast<QQuickWindow*>(window.get())->contentItem());
        QTimer::singleShot(pageShownMs, page, [page] { delete page; });
    }
    return QGuiApplication::exec();
}
