#include "platform/DesktopCoordinates.h"

#include <gtest/gtest.h>

using halcyonite::platform::DesktopCoordinates;

namespace {

// A 1024 × 768 display at the root's corner and, to its right and 100 pixels
// lower, the primary 1280 × 720: the primary is not at the root origin, and
// the two heights differ.
DesktopCoordinates primaryRightOfSecondary()
{
    DesktopCoordinates space;
    space.primaryInRoot = QRectF(1024, 100, 1280, 720);
    space.displaysInRoot = {QRectF(0, 0, 1024, 768), space.primaryInRoot};
    return space;
}

} // namespace

TEST(DesktopCoordinates, WindowListSpaceStartsAtThePrimaryTopLeft)
{
    const DesktopCoordinates space = primaryRightOfSecondary();
    EXPECT_EQ(space.rootToWindowList(QPointF(1024, 100)), QPointF(0, 0));
    EXPECT_EQ(space.rootToWindowList(QPointF(0, 0)), QPointF(-1024, -100));
    EXPECT_EQ(space.rootToWindowList(QRectF(0, 0, 1024, 768)), QRectF(-1024, -100, 1024, 768));
}

TEST(DesktopCoordinates, ScreenSpaceStartsAtThePrimaryBottomLeftGoingUp)
{
    const DesktopCoordinates space = primaryRightOfSecondary();
    EXPECT_EQ(space.rootToScreen(space.primaryInRoot), QRectF(0, 0, 1280, 720));
    // The secondary's bottom edge (root y 768) is 52 points above the
    // primary's (root y 820).
    EXPECT_EQ(space.rootToScreen(QRectF(0, 0, 1024, 768)), QRectF(-1024, 52, 1024, 768));
    // A window straddling both: its top at root y 50 is 770 points up.
    EXPECT_EQ(space.rootToScreen(QRectF(900, 50, 300, 200)), QRectF(-124, 570, 300, 200));
}

TEST(DesktopCoordinates, FlipBetweenTheTwoGlobalSpacesRoundTrips)
{
    const QRectF above(0, -768, 1024, 768); // a display above a 720-high primary
    const QRectF inScreenSpace = DesktopCoordinates::windowListToScreen(above, 720);
    EXPECT_EQ(inScreenSpace, QRectF(0, 720, 1024, 768));
    EXPECT_EQ(DesktopCoordinates::screenToWindowList(inScreenSpace, 720), above);
}
