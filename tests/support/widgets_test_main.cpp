#include <QApplication>
#include <gtest/gtest.h>

#include "support/TestRun.h"

// test_main.cpp for binaries that show widgets (the tray menu is a widget
// menu): they run in the widgets application object, as the application
// does. Linked as an object, so it stands in for the shared main.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return halcyonite::test::runAllTests();
}
