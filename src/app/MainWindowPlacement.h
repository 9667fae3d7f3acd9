#pragma once
// Where the main window opens on a screen: at its wanted size, or smaller
// where the screen's available area (the screen less its panels: the work
// area the window manager publishes) is smaller, centred on that area and,
// with the window manager's frame around it, wholly inside it, so its title
// bar, its edges and its menu bar are never cut off, whatever the monitor's
// size or its place in the desktop. The window may not be made smaller than
// it opens.
//
// The frame is not known until the window manager has framed the window:
// the window is placed first without one, and again once its frame is seen
// (MainWindow).

#include <QMargins>
#include <QRect>
#include <QSize>

namespace halcyonite {

struct MainWindowPlacement {
    QSize minimumSize;
    // The content's place; the frame lies around it.
    QRect geometry;

    friend bool operator==(const MainWindowPlacement&, const MainWindowPlacement&) = default;
};

MainWindowPlacement placeMainWindow(QSize wanted, const QRect& available, const QMargins& frame = {});

} // namespace halcyonite
