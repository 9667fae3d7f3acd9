#pragma once
// Which displays are completely hidden behind a window of the frontmost
// application, so the frame loop can hide their desktop windows and skip
// drawing them.
//
// Window bounds come in the window-list space (y down, origin at the primary
// display's top-left) and display frames in the screens' space (y up, origin at
// the primary display's bottom-left). Each window is carried into the screens'
// space before the two are compared, so a display above, below or beside the
// primary is judged as correctly as the primary itself.
//
// Runs on the render thread, at the frame plan's window-poll interval.

#include "platform/WindowList.h"
#include "render/DisplayContext.h"

#include <QRectF>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace halcyonite {

class WindowGeometryTracker {
public:
    using WindowListReader = std::function<std::optional<platform::WindowListSnapshot>()>;

    // Windows this small are never taken for a covering window.
    static constexpr double minimumSide = 12.0;   // points, exclusive
    static constexpr double edgeTolerance = 12.0; // points, inclusive
    static constexpr double coverageRatio = 0.98; // exclusive
    static constexpr double minimumAlpha = 0.01;  // exclusive

    // ownPID: this process; its own windows never hide a display.
    WindowGeometryTracker(WindowListReader readWindowList, std::int32_t ownPID);
    // Reads the window stack through the engine's X connection, on behalf
    // of this process.
    static WindowGeometryTracker forConnection(std::shared_ptr<platform::X11Connection> connection);

    // The ids of the displays in contexts that a window of the frontmost
    // application covers; empty when the window list cannot be read.
    std::set<std::uint32_t> coveredDisplayIDs(const std::vector<DisplayContext>& contexts) const;

    // The rule itself, on plain data.
    static std::set<std::uint32_t> coveredDisplays(const platform::WindowListSnapshot& windows,
                                                   const std::vector<DisplayContext>& contexts, std::int32_t ownPID);
    // windowFrame and displayFrame in one space.
    static bool covers(const QRectF& windowFrame, const QRectF& displayFrame);

private:
    WindowListReader readWindowList_;
    std::int32_t ownPID_;
};

} // namespace halcyonite
