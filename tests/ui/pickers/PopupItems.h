#pragma once
// Popovers are drawn on the window's overlay, outside the view's own tree:
// these find their items from the window's root item instead.

#include "ui/QmlViewHarness.h"

namespace halcyonite::testing {

inline QQuickItem* findInWindow(QmlViewHarness& harness, const char* objectName)
{
    QQuickItem* top = harness.window()->contentItem();
    while (top->parentItem())
        top = top->parentItem();
    return QmlViewHarness::findIn(top, QString::fromLatin1(objectName));
}

// Waits until `popup` (a Qt Quick Controls Popup) is fully open or closed.
inline bool waitForPopup(QObject* popup, bool open)
{
    return QTest::qWaitFor(
        [&] { return open ? popup->property("opened").toBool() : !popup->property("visible").toBool(); });
}

} // namespace halcyonite::testing
