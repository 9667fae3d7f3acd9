#include <QGuiApplication>
#include <gtest/gtest.h>

#include "support/TestRun.h"

// Every test binary runs inside a Qt application object, so queued calls,
// timers and images work as they do in the app. Without a display the
// offscreen platform is used; tests that need X set QT_QPA_PLATFORM=xcb.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return halcyonite::test::runAllTests();
}
