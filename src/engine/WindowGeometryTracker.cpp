/*
 * Works out which displays are hidden behind another application's window. coveredDisplayIDs()
 * takes a window list from the injected reader and passes it to the static coveredDisplays(),
 * which filters windows with canCover(), converts their bounds to screen coordinates and tests
 * them against the displays with covers(). Windows are judged one at a time, so two half-screen
 * windows side by side cover nothing.
 */
#include "engine/WindowGeometryTracker.h"

#include "platform/DesktopCoordinates.h"

#include <cmath>
#include <unistd.h>
#include <utility>

namespace halcyonite {

namespace {

double area(const QRectF& r)
{
    return r.width() * r.height();
}

bool canCover(const platform::WindowListEntry& window, const platform::FrontmostApplication& frontmost,
              std::int32_t ownPID)
{
    using halcyonite::WindowGeometryTracker;
    if (window.layer != platform::WindowLayer::normal)
        return false;
    // A window without a known owner can't be told from the engine's own, so it never counts.
    if (!window.ownerPID || *window.ownerPID == ownPID)
        return false;
    // Written as a negated "greater than", so a NaN side is turned away too.
    if (!(window.bounds.width() > WindowGeometryTracker::minimumSide
          && window.bounds.height() > WindowGeometryTracker::minimumSide))
        return false;
    if (window.alpha && !(*window.alpha > WindowGeometryTracker::minimumAlpha))
        return false;
    // With no frontmost application on record every window qualifies.
    if (frontmost.pid && *window.ownerPID != *frontmost.pid)
        return false;
    // While the desktop itself is frontmost, nothing is covered.
    return !frontmost.isDesktop;
}

} // namespace

WindowGeometryTracker::WindowGeometryTracker(WindowListReader readWindowList, std::int32_t ownPID)
    : readWindowList_(std::move(readWindowList)), ownPID_(ownPID)
{}

WindowGeometryTracker WindowGeometryTracker::forConnection(std::shared_ptr<platform::X11Connection> connection)
{
    return WindowGeometryTracker(
        [list = platform::WindowList(std::move(connection))] { return list.copyOnScreenWindows(); }, ::getpid());
}

std::set<std::uint32_t> WindowGeometryTracker::coveredDisplayIDs(const std::vector<DisplayContext>& contexts) const
{
    const auto windows = readWindowList_ ? readWindowList_() : std::nullopt;
    // An unreadable list counts as nothing covered.
    if (!windows)
        return {};
    return coveredDisplays(*windows, contexts, ownPID_);
}

bool WindowGeometryTracker::covers(const QRectF& windowFrame, const QRectF& displayFrame)
{
    const QRectF overlap = windowFrame.intersected(displayFrame);
    if (overlap.isEmpty() || !(area(displayFrame) > 0))
        return false;
    // The tolerance works both ways: a window spanning two displays misses an edge of each by a
    // whole display width, so it covers neither while the tolerance is smaller than that.
    const bool edgesMatch = std::abs(windowFrame.left() - displayFrame.left()) <= edgeTolerance
        && std::abs(windowFrame.right() - displayFrame.right()) <= edgeTolerance
        && std::abs(windowFrame.top() - displayFrame.top()) <= edgeTolerance
        && std::abs(windowFrame.bottom() - displayFrame.bottom()) <= edgeTolerance;
    // A window 2 units inside each edge of a 1920 x 1080 display overlaps 1916 x 1076, about 0.994
    // of the area; that share must still exceed coverageRatio.
    return edgesMatch && area(overlap) / area(displayFrame) > coverageRatio;
}

std::set<std::uint32_t> WindowGeometryTracker::coveredDisplays(const platform::WindowListSnapshot& windows,
                                                               const std::vector<DisplayContext>& contexts,
                                                               std::int32_t ownPID)
{
    std::set<std::uint32_t> remaining;
    for (const DisplayContext& context : contexts)
        remaining.insert(context.id);
    std::set<std::uint32_t> covered;

    for (const platform::WindowListEntry& window : windows.windows) {
        if (remaining.empty())
            break;
        if (!canCover(window, windows.frontmost, ownPID))
            continue;
        const QRectF frame = platform::DesktopCoordinates::windowListToScreen(window.bounds, windows.primaryHeight);
        for (const DisplayContext& context : contexts) {
            if (remaining.empty())
                break;
            // A display leaves the set at its first covering window, so later windows skip it and
            // the search ends once none remain.
            if (remaining.count(context.id) && covers(frame, context.frameGlobal)) {
                remaining.erase(context.id);
                covered.insert(context.id);
            }
        }
    }
    return covered;
}

} // namespace halcyonite
