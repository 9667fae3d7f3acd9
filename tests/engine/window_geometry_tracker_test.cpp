/*
 * Checks which displays count as covered by a window of the frontmost application, using window
 * lists and displays built by hand, so no window system takes part. Small helpers make a display,
 * a window entry and a snapshot with usable defaults, and each test changes just what it is about.
 * Most checks call the static functions directly; the last test goes through a tracker object,
 * which gets its list from a callback.
 */
#include "engine/WindowGeometryTracker.h"

#include <gtest/gtest.h>

#include <optional>

using halcyonite::DisplayContext;
using halcyonite::WindowGeometryTracker;
using halcyonite::platform::FrontmostApplication;
using halcyonite::platform::WindowLayer;
using halcyonite::platform::WindowListEntry;
using halcyonite::platform::WindowListSnapshot;

namespace {

constexpr std::int32_t ownPID = 1000;
constexpr std::int32_t frontPID = 2000;
constexpr std::int32_t backgroundPID = 3000;

// Primary 1280 × 720 and a 1024 × 768 secondary. Window bounds are written
// as the window list reports them (y down from the primary's top-left);
// display frames as the screens report them (y up from the primary's
// bottom-left), worked out by hand for each arrangement.
struct Arrangement {
    const char* name;
    QRectF secondaryInWindowList;
    QRectF secondaryFrame;
};

// The two spaces share x, and y flips about the primary's height: frame y = 720 − (list y +
// height). To the right, 720 − (0 + 768) = −48; above, 720 − (−768 + 768) = 720; below, 720 − (720
// + 768) = −768. A new row needs both rectangles worked out this way.
const Arrangement arrangements[] = {
    {"right of the primary", {1280, 0, 1024, 768}, {1280, -48, 1024, 768}},
    {"left of the primary", {-1024, 0, 1024, 768}, {-1024, -48, 1024, 768}},
    {"above the primary", {0, -768, 1024, 768}, {0, 720, 1024, 768}},
    {"below the primary", {128, 720, 1024, 768}, {128, -768, 1024, 768}},
};

// The primary has the same rectangle in both spaces, since 720 − (0 + 720) = 0, so a missing flip
// shows up on the secondary alone.
const QRectF primaryInWindowList(0, 0, 1280, 720);
const QRectF primaryFrame(0, 0, 1280, 720);

DisplayContext display(std::uint32_t id, QRectF frame)
{
    DisplayContext context;
    context.id = id;
    context.frameGlobal = frame;
    context.visibleFrameGlobal = frame;
    return context;
}

// Layer and alpha keep the entry's defaults, which have to describe an ordinary visible window for
// the exact-cover cases to hold.
WindowListEntry window(QRectF bounds, std::optional<std::int32_t> pid = frontPID)
{
    WindowListEntry entry;
    entry.windowID = 7;
    entry.ownerPID = pid;
    entry.bounds = bounds;
    return entry;
}

// The 720.0 is the primary's height, the same value the frames above were flipped about; the two
// must change together.
WindowListSnapshot listOf(std::vector<WindowListEntry> windows, FrontmostApplication frontmost = {frontPID, false})
{
    return {std::move(windows), frontmost, 720.0};
}

} // namespace

TEST(WindowGeometryTracker, CoversTheRightDisplayInEveryArrangement)
{
    for (const Arrangement& a : arrangements) {
        SCOPED_TRACE(a.name);
        const std::vector<DisplayContext> contexts{display(1, primaryFrame), display(2, a.secondaryFrame)};

        EXPECT_EQ(WindowGeometryTracker::coveredDisplays(listOf({window(a.secondaryInWindowList)}), contexts, ownPID),
                  std::set<std::uint32_t>{2});
        EXPECT_EQ(WindowGeometryTracker::coveredDisplays(listOf({window(primaryInWindowList)}), contexts, ownPID),
                  std::set<std::uint32_t>{1});
        EXPECT_EQ(WindowGeometryTracker::coveredDisplays(
                      listOf({window(primaryInWindowList), window(a.secondaryInWindowList)}), contexts, ownPID),
                  (std::set<std::uint32_t>{1, 2}));
    }
}

TEST(WindowGeometryTracker, CoverageRule)
{
    struct Case {
        const char* what;
        WindowListEntry window;
        FrontmostApplication frontmost;
        bool covered;
    };
    // Both lambdas take the entry by value, so a case alters its own copy.
    auto withLayer = [](WindowListEntry e, int layer) {
        e.layer = layer;
        return e;
    };
    auto withAlpha = [](WindowListEntry e, double alpha) {
        e.alpha = alpha;
        return e;
    };
    // The rows isolate one condition each. At 2 points inside, 1276 × 716 of 1280 × 720 is 99.1 %,
    // enough to cover. The 1293-wide window fills the whole display, so its right edge, 13 points
    // out, is what rejects it, while 12 points out on every side still passes. An absent window
    // process must not match an absent frontmost one.
    const FrontmostApplication front{frontPID, false};
    // 1268 × 708 keeps every edge within 12 points but covers 97.4 %.
    const Case cases[] = {
        {"exact cover", window(primaryInWindowList), front, true},
        {"edges 2 points inside, 99.1 % covered", window({2, 2, 1276, 716}), front, true},
        {"edges within 12 points but 97.4 % covered", window({0, 0, 1268, 708}), front, false},
        {"an edge 13 points off", window({0, 0, 1293, 720}), front, false},
        {"larger than the display by 12 points all round", window({-12, -12, 1304, 744}), front, true},
        {"window of a background application", window(primaryInWindowList, backgroundPID), front, false},
        {"window of this application", window(primaryInWindowList, ownPID), {ownPID, false}, false},
        {"window that names no process", window(primaryInWindowList, std::nullopt), {std::nullopt, false}, false},
        {"no frontmost application on record", window(primaryInWindowList, backgroundPID), {std::nullopt, false}, true},
        {"the desktop is frontmost", window(primaryInWindowList), {frontPID, true}, false},
        {"kept-above window", withLayer(window(primaryInWindowList), WindowLayer::above), front, false},
        {"panel", withLayer(window(primaryInWindowList), WindowLayer::panel), front, false},
        {"nearly transparent (alpha 0.01)", withAlpha(window(primaryInWindowList), 0.01), front, false},
        {"faint but visible (alpha 0.02)", withAlpha(window(primaryInWindowList), 0.02), front, true},
    };
    const std::vector<DisplayContext> contexts{display(1, primaryFrame)};
    for (const Case& c : cases) {
        const auto covered = WindowGeometryTracker::coveredDisplays(listOf({c.window}, c.frontmost), contexts, ownPID);
        EXPECT_EQ(covered.count(1) == 1, c.covered) << c.what;
    }
}

TEST(WindowGeometryTracker, CoverageBoundaryIsExclusive)
{
    // 98 % exactly does not cover; the same edges with a hair more do.
    EXPECT_FALSE(WindowGeometryTracker::covers({0, 0, 98, 100}, {0, 0, 100, 100}));
    EXPECT_TRUE(WindowGeometryTracker::covers({0, 0, 98.1, 100}, {0, 0, 100, 100}));
    // A display of zero width has no area to take a share of, so the answer is false rather than
    // the result of a division by zero.
    EXPECT_FALSE(WindowGeometryTracker::covers({0, 0, 100, 100}, {0, 0, 0, 100})); // no area
    EXPECT_FALSE(WindowGeometryTracker::covers({200, 0, 100, 100}, {0, 0, 100, 100}));
}

TEST(WindowGeometryTracker, NothingIsCoveredWithoutAListOrDisplays)
{
    // An empty optional stands for a window list that could not be read; it gives an empty set,
    // not a failure.
    const WindowGeometryTracker unreadable([] { return std::nullopt; }, ownPID);
    EXPECT_TRUE(unreadable.coveredDisplayIDs({display(1, primaryFrame)}).empty());

    const WindowGeometryTracker tracker([] { return listOf({window(primaryInWindowList)}); }, ownPID);
    EXPECT_TRUE(tracker.coveredDisplayIDs({}).empty());
    // The same tracker finds display 1 here, so the empty result above came from the empty display
    // list and not from the window.
    EXPECT_EQ(tracker.coveredDisplayIDs({display(1, primaryFrame)}), std::set<std::uint32_t>{1});
}
