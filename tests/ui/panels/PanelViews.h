#pragma once
// A theme panel shown on the test X server over a real settings store and
// main-window state, with the helpers the panel view tests drive it by:
// rows found by label, clicks and typing by QTest events, the next frame's
// uniform block. QML warnings fail the test.

// The fixture first: it names gtest's ::testing before the harness's own
// halcyonite::testing exists.
#include "ui/main/MainWindowFixture.h"
#include "ui/QmlViewHarness.h"

#include "engine/FrameContext.h"
#include "engine/UniformFill.h"
#include "render/DisplayContext.h"

#include <QtTest/QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace halcyonite::ui {

using testing::QmlViewHarness;

class PanelViews : public test::MainWindowFixture {
protected:
    void TearDown() override { EXPECT_TRUE(harness_.warnings().isEmpty()) << harness_.warningText(); }

    QQuickItem* showPanel(const char* type, Theme theme, bool dark = true, QSize size = {820, 1180})
    {
        if (settings->theme() != theme)
            settings->setTheme(theme);
        harness_.setDark(dark);
        harness_.context()->setContextProperty(QStringLiteral("mainState"), state.get());
        return harness_.show(QByteArray("import Halcyonite.Panels\n") + type
                                 + " { width: " + QByteArray::number(size.width() - 32) + "; windowState: mainState }",
                             size);
    }

    // The control of a table row, by its label.
    QQuickItem* row(const char* label)
    {
        QQuickItem* loader = harness_.find((std::string("row:") + label).c_str());
        return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
    }

    static QQuickItem* part(QQuickItem* in, const char* name)
    {
        return in ? QmlViewHarness::findIn(in, QString::fromLatin1(name)) : nullptr;
    }

    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        QTest::mouseClick(harness_.window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(item));
    }

    void typeInto(QQuickItem* field, const char* text)
    {
        click(field);
        ASSERT_TRUE(field->hasActiveFocus());
        QTest::keyClick(harness_.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(harness_.window(), Qt::Key_Backspace);
        for (const char* c = text; *c; ++c)
            QTest::keyClick(harness_.window(), *c);
        QTest::keyClick(harness_.window(), Qt::Key_Return);
    }

    // Saves the panel's picture (see testing::saveScreenshot) with the window
    // fitted to the panel's height as it now stands, whatever size the test
    // opened it at, so the picture holds the whole panel and no empty ground.
    void photograph(const QString& name, bool dark)
    {
        QQuickWindow* window = harness_.window();
        QQuickItem* panel = harness_.root();
        ASSERT_TRUE(window && panel);
        const QSize size(window->width(), int(std::ceil(panel->y() * 2 + panel->height())));
        window->resize(size);
        // The window takes its new size at once; its scene is drawn at that
        // size some frames later.
        QImage picture;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            picture = harness_.grab();
            return picture.size() == size;
        })) << "the window is drawn at "
            << picture.width() << " x " << picture.height();
        testing::saveScreenshot(picture, name, dark);
    }

    SimulationUniforms nextFrame()
    {
        UniformFill fill;
        FrameContext frame;
        frame.settings = settings->latestSnapshot();
        DisplayContext display;
        display.frameGlobal = QRectF(0, 0, 640, 360);
        display.visibleFrameGlobal = display.frameGlobal;
        return fill.fill(frame, display);
    }

    QmlViewHarness harness_;
};

} // namespace halcyonite::ui
