#pragma once
// Views of the control set under test: one QML engine with its three
// modules (controls, pickers, gizmos), every QML warning collected (a test
// fails on any), and a real QQuickWindow on the test X server when there is
// one, so QTest's mouse and key events go through the same path as a user's.

#include "QuickWindowWaits.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

Q_IMPORT_QML_PLUGIN(Halcyonite_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Halcyonite_PickersPlugin)
Q_IMPORT_QML_PLUGIN(Halcyonite_GizmosPlugin)

namespace halcyonite::testing {

// Chooses the X server before the test's application object exists.
inline const bool kViewsOnX11 = [] {
    if (std::getenv("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

class QmlViewHarness {
public:
    QmlViewHarness()
    {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&engine_, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) { warnings_ += list; });
    }

    ~QmlViewHarness()
    {
        root_.reset();
        window_.reset();
    }

    QQmlEngine& engine() { return engine_; }
    QQmlContext* context() { return engine_.rootContext(); }

    // Light or dark appearance for every control of the engine.
    void setDark(bool dark)
    {
        QQmlComponent setter(&engine_);
        setter.setData(QByteArray("import QtQuick\nimport Halcyonite.Controls\nQtObject { Component.onCompleted: "
                                  "Appearance.dark = ")
                           + (dark ? "true" : "false") + " }",
                       QUrl(QStringLiteral("appearance.qml")));
        std::unique_ptr<QObject> done(setter.create());
        EXPECT_TRUE(done) << setter.errorString().toStdString();
    }

    // Builds `body` (QML after the imports) into a window of `size`, on a
    // plain background of the appearance's window colour; null on error.
    QQuickItem* show(const QByteArray& body, QSize size = {360, 240})
    {
        QQmlComponent component(&engine_);
        component.setData("import QtQuick\nimport QtQuick.Layouts\nimport Halcyonite.Controls\nimport "
                          "Halcyonite.Pickers\nimport Halcyonite.Gizmos\n"
                              + body,
                          QUrl(QStringLiteral("view.qml")));
        root_.reset(qobject_cast<QQuickItem*>(component.create()));
        EXPECT_TRUE(root_) << component.errorString().toStdString();
        if (!root_)
            return nullptr;
        window_ = std::make_unique<QQuickWindow>();
        window_->resize(size);
        const QVariant background = QQmlProperty::read(appearance(), QStringLiteral("windowBackground"));
        window_->setColor(background.value<QColor>());
        root_->setParentItem(window_->contentItem());
        root_->setPosition({16, 16});
        if (root_->width() <= 0)
            root_->setWidth(size.width() - 32);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->requestActivate();
        // Xvfb has no window manager; activation may not be reported, and
        // the tests give focus explicitly.
        (void)QTest::qWaitForWindowActive(window_.get(), 2000);
        return root_.get();
    }

    QQuickWindow* window() { return window_.get(); }
    QQuickItem* root() { return root_.get(); }

    // A key typed into the window. Tests run side by side on one X server
    // and every window they show asks for the keyboard; a key sent to a
    // window that has lost it reaches no item, so the window takes the
    // keyboard back first.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        takeKeyboardBack();
        QTest::keyClick(window_.get(), key, modifiers);
    }
    void type(char key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        takeKeyboardBack();
        QTest::keyClick(window_.get(), key, modifiers);
    }
    void takeKeyboardBack()
    {
        if (!window_->isActive()) {
            window_->requestActivate();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get(), 60000)) << "the window never took the keyboard back";
        }
    }

    // Searches the visual tree, which also holds what Repeaters and Loaders
    // made.
    QQuickItem* find(const char* objectName) const
    {
        return root_ ? findIn(root_.get(), QString::fromLatin1(objectName)) : nullptr;
    }

    static QQuickItem* findIn(QQuickItem* item, const QString& objectName)
    {
        if (item->objectName() == objectName)
            return item;
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = findIn(child, objectName))
                return found;
        }
        return nullptr;
    }

    // The centre of `item` in window coordinates.
    static QPoint centreOf(QQuickItem* item)
    {
        return item->mapToScene({item->width() / 2, item->height() / 2}).toPoint();
    }

    QImage grab() { return window_ ? window_->grabWindow() : QImage(); }

    // The window's frame waits (QuickWindowWaits.h).
    bool waitForFrame(int timeoutMs = 5000) { return testing::waitForFrame(window_.get(), timeoutMs); }
    bool waitForStillPicture(int timeoutMs = 5000) { return testing::waitForStillPicture(window_.get(), timeoutMs); }

    // Waits until no picture in the window is still loading (an Image with
    // `asynchronous` loads in the background): each is loaded or failed.
    bool waitForImages(int timeoutMs = 10000)
    {
        if (!window_)
            return false;
        // From the window's root, which holds the popups' overlay too.
        QQuickItem* top = window_->contentItem();
        while (top->parentItem())
            top = top->parentItem();
        return test::processEventsUntil([&] { return !loadingImage(top); }, std::chrono::milliseconds(timeoutMs));
    }
    // Waits until every one-shot QML Timer of the view has fired (a view
    // that opens its popover once it is in its window, say); repeating
    // ones are left to run.
    bool waitForTimers(int timeoutMs = 30000)
    {
        if (!root_)
            return false;
        const auto pending = [this] {
            for (QObject* object : root_->findChildren<QObject*>())
                if (object->inherits("QQmlTimer") && object->property("running").toBool()
                    && !object->property("repeat").toBool())
                    return true;
            return false;
        };
        return test::processEventsUntil([&] { return !pending(); }, std::chrono::milliseconds(timeoutMs));
    }
    static bool loadingImage(QQuickItem* item)
    {
        constexpr int imageLoading = 2; // Image.Loading
        if (item->inherits("QQuickImageBase") && item->property("status").toInt() == imageLoading)
            return true;
        for (QQuickItem* child : item->childItems())
            if (loadingImage(child))
                return true;
        return false;
    }

    const QList<QQmlError>& warnings() const { return warnings_; }
    std::string warningText() const
    {
        std::string text;
        for (const QQmlError& e : warnings_)
            text += e.toString().toStdString() + "\n";
        return text;
    }

    QObject* appearance()
    {
        if (!appearance_) {
            QQmlComponent reader(&engine_);
            reader.setData("import QtQuick\nimport Halcyonite.Controls\nQtObject { property var a: Appearance }",
                           QUrl(QStringLiteral("appearance-reader.qml")));
            std::unique_ptr<QObject> holder(reader.create());
            if (holder)
                appearance_ = holder->property("a").value<QObject*>();
        }
        return appearance_;
    }

private:
    QQmlEngine engine_;
    QList<QQmlError> warnings_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<QQuickItem> root_;
    QObject* appearance_ = nullptr;
};

// Whether anything besides the background (the top-left pixel) was drawn.
inline bool drewSomething(const QImage& image)
{
    const QRgb background = image.pixel(1, 1);
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

// The number of distinct colours inside `rect` of the image: an empty box
// holds one or two flat colours, drawn artwork or text many shades.
inline int distinctColours(const QImage& image, const QRect& rect)
{
    const QRect inside = rect & image.rect();
    QSet<QRgb> colours;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// With HALCYONITE_SCREENSHOT_UI_DIR set (scripts/screenshots.sh ui), saves
// the picture there as <name>-light.png or <name>-dark.png.
inline void saveScreenshot(const QImage& image, const QString& name, bool dark)
{
    const QString shots = qEnvironmentVariable("HALCYONITE_SCREENSHOT_UI_DIR");
    if (shots.isEmpty())
        return;
    QDir().mkpath(shots);
    const QString file = QStringLiteral("%1/%2-%3.png").arg(shots, name, dark ? "dark" : "light");
    EXPECT_TRUE(image.save(file)) << file.toStdString();
}

// One row of a table of views: its picture's name, the window's size and
// the QML it shows.
struct QmlView {
    const char* name;
    QSize size;
    const char* qml;
};

// Loads `view` in the light and then the dark appearance, each in a new
// harness that `prepare` sets up first (context properties, say), and checks
// that it draws something with no QML warning; each picture is saved as
// saveScreenshot says.
inline void expectDrawsInBothAppearances(const QmlView& view, const std::function<void(QmlViewHarness&)>& prepare = {})
{
    for (const bool dark : {false, true}) {
        QmlViewHarness harness;
        harness.setDark(dark);
        if (prepare)
            prepare(harness);
        ASSERT_TRUE(harness.show(view.qml, view.size)) << view.name;
        EXPECT_TRUE(harness.waitForTimers()) << view.name << " kept a timer waiting";
        EXPECT_TRUE(harness.waitForStillPicture()) << view.name << " never came to rest";
        const QImage image = harness.grab();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(drewSomething(image)) << view.name;
        EXPECT_TRUE(harness.warnings().isEmpty())
            << view.name << (dark ? " dark\n" : " light\n") << harness.warningText();
        saveScreenshot(image, view.name, dark);
    }
}

// A view's name as a test's name ("-" is not allowed there).
inline std::string qmlViewTestName(const ::testing::TestParamInfo<QmlView>& info)
{
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

} // namespace halcyonite::testing
