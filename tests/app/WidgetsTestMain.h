#pragma once
// The main function of a test binary whose code under test makes widgets
// (the tray menu, the update dialog): it runs in the widgets application
// object, as the application does, on the offscreen platform unless the
// test's environment names another. Included by exactly one file a binary.

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
