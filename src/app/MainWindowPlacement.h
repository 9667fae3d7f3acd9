#pragma once
// Where the main window opens on a screen: at its wanted size, or smaller
// where the screen's available area (the screen less its panels) is
// smaller, centred on that area and wholly inside it, so its edges and its
// menu bar are never cut off, whatever the monitor's width or its place in
// the desktop. The window may not be made smaller than it opens.

#include <QRect>
#include <QSize>

namespace halcyonite {

struct MainWindowPlacement {
    QSize minimumSize;
    QRect geometry;

    friend bool operator==(const MainWindowPlacement&, const MainWindowPlacement&) = default;
};

MainWindowPlacement placeMainWindow(QSize wanted, const QRect& available);

} // namespace halcyonite
