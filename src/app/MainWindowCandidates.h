#pragma once
// Which of the application's top-level windows is the main window, and which
// are strays to hide — decided on plain traits read from the windows, so the
// rules are tested without any window.
//
//   candidate   a normal window (not a menu or tool tip, not kept above or
//               below the others) that takes the mouse (the desktop
//               wallpaper windows do not), is no dialog or transient child,
//               and is titled "Halcyonite" or at least 900 wide or 600 tall
//   order       titled "Halcyonite" first, then larger areas first; equals
//               keep the windows' order
//   stray       an untitled normal window that takes the mouse, is no dialog
//               and measures at most 650 × 650

#include <QRect>
#include <QString>

#include <cstddef>
#include <span>
#include <vector>

class QWindow;

namespace halcyonite {

struct WindowTraits {
    QString title;
    bool normalLevel = true;
    bool ignoresMouse = false;
    // A dialog, or a window with a transient parent.
    bool sheet = false;
    QRect frame;

    static WindowTraits of(const QWindow& window);
};

bool compareMainWindowCandidates(const WindowTraits& a, const WindowTraits& b);
// Indices into windows, best first.
std::vector<std::size_t> mainWindowCandidates(std::span<const WindowTraits> windows);
bool isStrayWindow(const WindowTraits& window);

} // namespace halcyonite
