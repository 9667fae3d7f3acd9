/*
 * Reduces each window to plain traits, then filters and sorts on those traits alone. The candidate
 * and stray tests share one precondition on level, mouse input and sheets, and differ in the title
 * and size they ask for.
 */
#include "app/MainWindowCandidates.h"

#include "app/MainWindow.h"

#include <QWindow>

#include <algorithm>

namespace halcyonite {

namespace {

bool titled(const WindowTraits& window)
{
    return window.title == MainWindow::title;
}

bool takesPart(const WindowTraits& window)
{
    return window.normalLevel && !window.ignoresMouse && !window.sheet;
}

} // namespace

WindowTraits WindowTraits::of(const QWindow& window)
{
    const Qt::WindowFlags flags = window.flags();
    const Qt::WindowType type = window.type();
    WindowTraits traits;
    traits.title = window.title();
    // A dialog passes here as a normal level; it is the sheet trait below that keeps it out.
    traits.normalLevel = (type == Qt::Window || type == Qt::Dialog)
        && !flags.testAnyFlags(Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint);
    traits.ignoresMouse = flags.testFlag(Qt::WindowTransparentForInput);
    traits.sheet = type == Qt::Dialog || window.transientParent() != nullptr;
    traits.frame = window.frameGeometry();
    return traits;
}

bool compareMainWindowCandidates(const WindowTraits& a, const WindowTraits& b)
{
    if (titled(a) != titled(b))
        return titled(a);
    // Widened before multiplying, so the area of a very large frame cannot overflow int.
    const auto area = [](const QRect& r) { return qint64(r.width()) * r.height(); };
    return area(a.frame) > area(b.frame);
}

std::vector<std::size_t> mainWindowCandidates(std::span<const WindowTraits> windows)
{
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const WindowTraits& w = windows[i];
        // One side is enough: an untitled 900 by 300 window qualifies, 899 by 599 does not.
        if (takesPart(w) && (titled(w) || w.frame.width() >= 900 || w.frame.height() >= 600))
            candidates.push_back(i);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](std::size_t a, std::size_t b) { return compareMainWindowCandidates(windows[a], windows[b]); });
    return candidates;
}

bool isStrayWindow(const WindowTraits& window)
{
    // Both sides must be small here. The size rules overlap: an untitled 640 by 620 window is a
    // stray and, by its height, also a candidate.
    return takesPart(window) && window.title.isEmpty() && window.frame.width() <= 650 && window.frame.height() <= 650;
}

} // namespace halcyonite
