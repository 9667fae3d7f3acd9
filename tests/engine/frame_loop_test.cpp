// The frame loop's rules, driven tick by tick on a hand-made clock with a host
// that records what the loop asks of the engine (no GPU, no window).
#include "engine/FrameContext.h"
#include "engine/FrameLoop.h"
#include "engine/InputCapture.h"
#include "engine/PerformanceController.h"
#include "engine/ThemeDrawTable.h"
#include "engine/WindowGeometryTracker.h"
#include "platform/WindowList.h"

#include <gtest/gtest.h>

#include <fmt/core.h>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

using namespace halcyonite;

namespace {

constexpr double tick = FrameLoopRateLimit::tickInterval;

struct RecordingHost final : FrameLoopHost {
    SharedSettingsSnapshot snapshot = std::make_shared<SettingsSnapshot>();
    DisplaySurfaceTable table;
    // Every render call, and the frames a window took.
    std::vector<std::pair<std::uint32_t, FrameContext>> rendered;
    std::vector<std::pair<std::uint32_t, FrameContext>> presented;
    std::vector<bool> allVisible;
    std::vector<VisibilityChange> changes;
    std::vector<float> gridScales;
    int fieldResets = 0;
    int fieldPreparations = 0;
    int previewFrames = 0;
    int overlaySyncs = 0;
    bool previewAttached = true;
    // False: the renderer skips every display frame (no field resources).
    bool windowTakesFrames = true;
    // Displays whose windows hold both their drawables.
    std::set<std::uint32_t> drawablesTaken;
    // Calls of hasFreeDrawable that found none free.
    int drawableRefusals = 0;
    int pointerArms = 0;
    std::function<void()> onPointerArmed;
    // Ticks that found nothing to draw on the desktop.
    int nothingToShow = 0;

    SharedSettingsSnapshot latestSnapshot() override { return snapshot; }
    void syncOverlays(const SharedSettingsSnapshot&) override { ++overlaySyncs; }
    bool renderPreview(const SharedSettingsSnapshot&, float) override
    {
        previewFrames += previewAttached ? 1 : 0;
        return previewAttached;
    }
    DisplaySurfaceTable surfaces() override { return table; }
    void resetSharedField() override { ++fieldResets; }
    void prepareSharedField(const std::vector<DisplaySurface>&) override { ++fieldPreparations; }
    bool hasFreeDrawable(const DisplaySurface& surface) override
    {
        const bool free = !drawablesTaken.contains(surface.context.id);
        drawableRefusals += free ? 0 : 1;
        return free;
    }
    // As the renderer: a frame without a free drawable is skipped.
    bool renderDisplay(const DisplaySurface& surface, const FrameContext& frame) override
    {
        rendered.emplace_back(surface.context.id, frame);
        const bool taken = windowTakesFrames && !drawablesTaken.contains(surface.context.id);
        if (taken)
            presented.emplace_back(surface.context.id, frame);
        return taken;
    }
    void armPointerMotion() override
    {
        ++pointerArms;
        if (onPointerArmed)
            onPointerArmed();
    }
    void setAllWindowsVisible(bool visible) override { allVisible.push_back(visible); }
    void applyVisibilityChanges(std::vector<VisibilityChange> list) override
    {
        changes.insert(changes.end(), list.begin(), list.end());
    }
    void applyGridScale(float scale) override { gridScales.push_back(scale); }
    void noteNothingToShow() override { ++nothingToShow; }

    void setDisplays(std::initializer_list<std::uint32_t> ids)
    {
        table.surfaces.clear();
        double x = 0;
        for (const std::uint32_t id : ids) {
            DisplaySurface surface;
            surface.context.id = id;
            surface.context.frameGlobal = QRectF(x, 0, 1280, 720);
            x += 1280;
            table.surfaces.push_back(surface);
        }
        ++table.revision;
    }
    void edit(const std::function<void(SettingsSnapshot&)>& change)
    {
        auto copy = std::make_shared<SettingsSnapshot>(*snapshot);
        change(*copy);
        snapshot = copy;
    }
    std::set<std::uint32_t> renderedSince(std::size_t from) const
    {
        std::set<std::uint32_t> ids;
        for (std::size_t i = from; i < rendered.size(); ++i)
            ids.insert(rendered[i].first);
        return ids;
    }
};

// A loop on a hand-made monotonic clock; the window list answers with the
// windows in `stack` (none: unreadable).
struct Rig {
    double now = 1000.0;
    QPointF pointer{400, 300};
    int pointerReads = 0;
    std::optional<platform::WindowListSnapshot> stack;
    int stackReads = 0;
    RecordingHost host;
    PerformanceController performance{[] { return platform::PowerState{}; }, [this] { return now; }};
    InputCapture input{[this] {
        ++pointerReads;
        return std::optional<QPointF>(pointer);
    }};
    WindowGeometryTracker windows{[this] {
                                      ++stackReads;
                                      return stack;
                                  },
                                  1};
    FrameLoop loop{host, performance, input, windows, [this] { return now; }};

    Rig()
    {
        host.setDisplays({1});
        host.edit([](SettingsSnapshot& s) { s.autoPilotEnabled = true; });
    }
    void tickOnce(double step = tick)
    {
        now += step;
        loop.renderFrame();
    }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            tickOnce();
    }
    // A window of another, frontmost application over the whole display
    // `index` (in the window list's own space: y down from the top).
    void coverDisplay(int index)
    {
        platform::WindowListSnapshot snapshot;
        platform::WindowListEntry window;
        window.windowID = 77;
        window.ownerPID = 4242;
        window.bounds = QRectF(1280.0 * index, 0, 1280, 720);
        snapshot.windows.push_back(window);
        snapshot.frontmost.pid = 4242;
        snapshot.primaryHeight = 720;
        stack = snapshot;
    }
};

} // namespace

// The limit against a 60 Hz tick whose every tick lands up to a millisecond
// early or late (a timer's real jitter): over three seconds each limit gives
// its own rate, and no limit gives the tick's. Under autopilot and with a
// moving pointer (where the plan's frame interval also applies).
TEST(FrameLoop, EachFrameRateLimitGivesItsRateOnAJitteryTick)
{
    struct Case {
        FrameRateLimit limit;
        double expected;
    };
    const Case cases[] = {{FrameRateLimit::fps30, 30},
                          {FrameRateLimit::fps48, 48},
                          {FrameRateLimit::fps60, 60},
                          {FrameRateLimit::unlimited, 60}};
    for (const bool autoPilot : {true, false}) {
        for (const Case& c : cases) {
            Rig rig;
            rig.host.edit([&](SettingsSnapshot& s) {
                s.frameRateLimit = c.limit;
                s.autoPilotEnabled = autoPilot;
                s.theme = Theme::smoke;
            });
            std::mt19937 random(7);
            std::uniform_real_distribution<double> jitter(-0.001, 0.001);
            const double seconds = 3.0;
            const int tickCount = static_cast<int>(seconds / tick);
            double late = 0.0;
            for (int i = 0; i < tickCount; ++i) {
                // Deadlines are absolute, so each tick's lateness is its own.
                const double nextLate = jitter(random);
                rig.pointer += QPointF(4, 3);
                rig.tickOnce(tick - late + nextLate);
                late = nextLate;
            }
            const double rate = static_cast<double>(rig.host.rendered.size()) / seconds;
            const std::string name = c.limit == FrameRateLimit::unlimited ? "none" : std::to_string(int(c.expected));
            fmt::print("frame-rate limit {}, {}: {:.1f} frames a second\n", name,
                       autoPilot ? "autopilot" : "moving pointer", rate);
            EXPECT_NEAR(rate, c.expected, c.expected * 0.1) << "limit " << name << (autoPilot ? ", autopilot" : "");
        }
    }
}

// Skipped ticks' time reaches the next rendered frame: the simulation keeps
// pace with the clock whatever the limit.
TEST(FrameLoop, TimeOfSkippedTicksArrivesInTheNextFrame)
{
    Rig rig;
    rig.host.edit([](SettingsSnapshot& s) { s.frameRateLimit = FrameRateLimit::fps30; });
    rig.ticks(181);
    ASSERT_GE(rig.host.rendered.size(), 80u);
    EXPECT_NEAR(rig.loop.simulationClock(), 3.0, 0.05);
    for (std::size_t i = 1; i < rig.host.rendered.size(); ++i)
        EXPECT_NEAR(rig.host.rendered[i].second.dt, 1.0 / 30.0, 1e-3);
}

TEST(FrameLoop, StepsAreClampedBetweenAQuarterOfATickAndAnEighthOfASecond)
{
    Rig rig;
    rig.host.edit([](SettingsSnapshot& s) { s.frameRateLimit = FrameRateLimit::unlimited; });
    rig.tickOnce(0.5);
    ASSERT_EQ(rig.host.rendered.size(), 1u);
    EXPECT_FLOAT_EQ(rig.host.rendered.back().second.dt, 0.125f);
    rig.tickOnce(0.001);
    ASSERT_EQ(rig.host.rendered.size(), 2u);
    EXPECT_FLOAT_EQ(rig.host.rendered.back().second.dt, 1.0f / 240.0f);
}

// A wall clock set back an hour would hold every frame back for that hour.
TEST(FrameLoop, AClockSteppedBackDoesNotFreezeTheDesktop)
{
    Rig rig;
    rig.ticks(30);
    const std::size_t before = rig.host.rendered.size();
    rig.now -= 3600.0;
    rig.ticks(60);
    EXPECT_NEAR(static_cast<double>(rig.host.rendered.size() - before), 48.0, 5.0);
}

TEST(FrameLoop, FirstFrameAfterLaunchAndAfterAResumeIsNeverHeldBack)
{
    Rig rig;
    rig.host.edit([](SettingsSnapshot& s) { s.frameRateLimit = FrameRateLimit::fps30; });
    rig.tickOnce();
    EXPECT_EQ(rig.host.rendered.size(), 1u);
    rig.loop.pauseForSleep();
    rig.tickOnce();
    EXPECT_EQ(rig.host.rendered.size(), 1u) << "nothing while suspended";
    rig.loop.resetFrameTiming();
    rig.tickOnce(0.001);
    EXPECT_EQ(rig.host.rendered.size(), 2u);
}

// Switched off: every window hidden once, nothing drawn, the preview goes on.
// Switched on again: only the displays that are switched on and not covered
// come back; the others stay hidden rather than show an old picture.
TEST(FrameLoop, PauseHidesEveryWindowAndResumeShowsOnlyEnabledUncoveredOnes)
{
    Rig rig;
    rig.host.setDisplays({1, 2, 3});
    rig.host.edit([](SettingsSnapshot& s) { s.displayEnabled = {{1, true}, {2, false}, {3, true}}; });
    rig.coverDisplay(0);
    rig.ticks(3);
    EXPECT_EQ(rig.host.changes, (std::vector<VisibilityChange>{{1, false}, {2, false}, {3, true}}));
    EXPECT_EQ(rig.host.renderedSince(0), (std::set<std::uint32_t>{3}));

    rig.host.changes.clear();
    rig.host.edit([](SettingsSnapshot& s) { s.isEnabled = false; });
    const int previews = rig.host.previewFrames;
    const std::size_t drawn = rig.host.rendered.size();
    rig.ticks(5);
    EXPECT_EQ(rig.host.allVisible, std::vector<bool>{false});
    EXPECT_EQ(rig.host.rendered.size(), drawn);
    EXPECT_EQ(rig.host.previewFrames, previews + 5);

    rig.host.edit([](SettingsSnapshot& s) { s.isEnabled = true; });
    rig.ticks(3);
    EXPECT_EQ(rig.host.allVisible, std::vector<bool>{false}) << "no blanket show";
    EXPECT_EQ(rig.host.changes, (std::vector<VisibilityChange>{{1, false}, {2, false}, {3, true}}));
    EXPECT_EQ(rig.host.renderedSince(drawn), (std::set<std::uint32_t>{3}));
}

// A wake soon after the last read of the covering windows reads them again:
// a covered display never shows for a frame.
TEST(FrameLoop, AfterASleepTheFirstFrameSettlesEveryDisplayHiddenOnesToo)
{
    Rig rig;
    rig.host.setDisplays({1, 2, 3});
    rig.coverDisplay(2);
    rig.ticks(2);
    rig.host.edit([](SettingsSnapshot& s) { s.displayEnabled = {{1, true}, {2, false}}; });
    rig.loop.pauseForSleep();
    rig.tickOnce();
    rig.host.changes.clear();
    rig.loop.resetFrameTiming();
    rig.tickOnce(0.001); // well within the window-poll interval
    EXPECT_EQ(rig.host.changes, (std::vector<VisibilityChange>{{1, true}, {2, false}, {3, false}}));
}

TEST(FrameLoop, ACoveredDisplayComesBackWhenTheWindowGoes)
{
    Rig rig;
    rig.host.setDisplays({1, 2});
    rig.coverDisplay(1);
    rig.ticks(2);
    const std::size_t drawn = rig.host.rendered.size();
    rig.ticks(2);
    EXPECT_EQ(rig.host.renderedSince(drawn), (std::set<std::uint32_t>{1}));
    rig.stack.reset();
    rig.host.changes.clear();
    rig.ticks(10); // past the window-poll interval
    EXPECT_EQ(rig.host.changes, (std::vector<VisibilityChange>{{2, true}}));
    EXPECT_TRUE(rig.host.renderedSince(rig.host.rendered.size() - 2).contains(2));
}

TEST(FrameLoop, NothingIsDrawnWithoutDisplays)
{
    Rig rig;
    rig.host.table = {};
    rig.ticks(5);
    EXPECT_TRUE(rig.host.rendered.empty());
    EXPECT_EQ(rig.host.previewFrames, 5);
}

// Whoever waits for the desktop's first picture hears when none is coming:
// the wallpaper switched off, no display, every display switched off or
// covered. A tick that draws, or one that only waits for a drawable or the
// pointer, says nothing of the kind.
TEST(FrameLoop, ATickWithNothingToDrawSaysSo)
{
    struct Case {
        const char* name;
        std::function<void(Rig&)> arrange;
        bool nothingToShow;
    };
    const std::vector<Case> cases{
        {"drawing", [](Rig&) {}, false},
        {"switched off", [](Rig& rig) { rig.host.edit([](SettingsSnapshot& s) { s.isEnabled = false; }); }, true},
        {"no display", [](Rig& rig) { rig.host.table = {}; }, true},
        {"every display switched off",
         [](Rig& rig) { rig.host.edit([](SettingsSnapshot& s) {
                            s.displayEnabled = {{1, false}};
                        }); }, true},
        {"covered", [](Rig& rig) { rig.coverDisplay(0); }, true},
        {"waiting for a drawable", [](Rig& rig) { rig.host.drawablesTaken = {1}; }, false},
        {"at rest under a still pointer",
         [](Rig& rig) {
             rig.host.edit([](SettingsSnapshot& s) {
                 s.autoPilotEnabled = false;
                 s.theme = Theme::contour;
             });
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.arrange(rig);
        rig.ticks(5);
        EXPECT_EQ(rig.host.nothingToShow > 0, c.nothingToShow);
    }
}

// A resting pointer stops the contour theme after its first frame; moving it
// brings the frames back.
TEST(FrameLoop, IdleCursorThrottlesContourUntilThePointerMoves)
{
    Rig rig;
    rig.host.edit([](SettingsSnapshot& s) {
        s.autoPilotEnabled = false;
        s.theme = Theme::contour;
        s.frameRateLimit = FrameRateLimit::fps60;
    });
    rig.ticks(60);
    const std::size_t resting = rig.host.rendered.size();
    rig.ticks(60);
    EXPECT_EQ(rig.host.rendered.size(), resting) << "a still pointer draws nothing more";
    for (int i = 0; i < 30; ++i) {
        rig.pointer += QPointF(20, 0);
        rig.tickOnce();
    }
    EXPECT_GT(rig.host.rendered.size(), resting + 10);
}

TEST(FrameLoop, ThemeChangeStartsTheFieldOverAndTickerRestsAfterItsFirstFrame)
{
    Rig rig;
    rig.ticks(2);
    const int resets = rig.host.fieldResets;
    rig.host.edit([](SettingsSnapshot& s) {
        s.theme = Theme::ticker;
        s.autoPilotEnabled = false;
    });
    rig.ticks(10);
    EXPECT_EQ(rig.host.fieldResets, resets + 1);
    const std::size_t drawn = rig.host.rendered.size();
    rig.ticks(10);
    EXPECT_EQ(rig.host.rendered.size(), drawn) << "ticker at rest";
    rig.host.setDisplays({1}); // a new revision
    rig.ticks(2);
    EXPECT_EQ(rig.host.rendered.size(), drawn + 1);
}

// A theme that rests once drawn (contour under a still pointer, the ticker,
// a theme the engine draws nothing for) rests only after a frame its window
// took: while the renderer skips the frames (the window has not given back
// its drawables yet, as when the main thread is busy right after launch) the
// loop keeps trying, and the first frame taken is the new theme's.
TEST(FrameLoop, AThemeRestsOnlyAfterAFrameItsWindowTook)
{
    for (const Theme theme : {Theme::contour, Theme::ticker, Theme::video}) {
        SCOPED_TRACE(rawValue(theme));
        Rig rig;
        rig.host.edit([](SettingsSnapshot& s) {
            s.theme = Theme::pulse;
            s.autoPilotEnabled = false;
        });
        rig.ticks(5);
        rig.host.windowTakesFrames = false;
        rig.host.edit([theme](SettingsSnapshot& s) { s.theme = theme; });
        rig.ticks(30);
        const std::size_t skipping = rig.host.rendered.size();
        rig.ticks(10);
        EXPECT_GT(rig.host.rendered.size(), skipping) << "a skipped frame is not tried again";
        rig.host.windowTakesFrames = true;
        rig.ticks(10);
        const std::size_t taken = rig.host.rendered.size();
        EXPECT_EQ(rig.host.rendered.back().second.settings->theme, theme);
        rig.ticks(30);
        EXPECT_EQ(rig.host.rendered.size(), taken) << "at rest once a frame was taken";
    }
}

// A window hidden is emptied (it must not show an old picture when it comes
// back), so a window shown again gets a frame even where the theme rests
// under a still pointer.
TEST(FrameLoop, AWindowShownAgainGetsAFrameUnderAStillPointer)
{
    struct Way {
        const char* what;
        std::function<void(Rig&)> hide;
        std::function<void(Rig&)> show;
    };
    const std::vector<Way> ways{
        {"switched off and on", [](Rig& r) { r.host.edit([](SettingsSnapshot& s) { s.isEnabled = false; }); },
         [](Rig& r) { r.host.edit([](SettingsSnapshot& s) { s.isEnabled = true; }); }},
        {"its display switched off and on",
         [](Rig& r) { r.host.edit([](SettingsSnapshot& s) { s.displayEnabled[1] = false; }); },
         [](Rig& r) { r.host.edit([](SettingsSnapshot& s) { s.displayEnabled[1] = true; }); }},
        {"covered and uncovered", [](Rig& r) { r.coverDisplay(0); }, [](Rig& r) { r.stack.reset(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        Rig rig;
        rig.host.edit([](SettingsSnapshot& s) {
            s.theme = Theme::contour;
            s.autoPilotEnabled = false;
        });
        rig.ticks(60);
        way.hide(rig);
        rig.ticks(60);
        const std::size_t hidden = rig.host.rendered.size();
        way.show(rig);
        rig.ticks(60);
        EXPECT_EQ(rig.host.changes.back(), (VisibilityChange{1, true}));
        EXPECT_TRUE(rig.host.renderedSince(hidden).contains(1)) << "the window came back empty";
    }
}

TEST(FrameLoop, ForwardsTheGridScaleOnlyWhenItMoves)
{
    Rig rig;
    rig.host.edit([](SettingsSnapshot& s) { s.theme = Theme::math; });
    rig.ticks(10);
    EXPECT_EQ(rig.host.gridScales, std::vector<float>{0.85f});
}

TEST(FrameLoop, CursorIsZeroInThemesThatIgnoreItAndUnderAutopilot)
{
    Rig rig;
    rig.host.edit([](SettingsSnapshot& s) {
        s.autoPilotEnabled = false;
        s.theme = Theme::tide;
    });
    for (int i = 0; i < 5; ++i) {
        rig.pointer += QPointF(30, 10);
        rig.tickOnce();
    }
    ASSERT_FALSE(rig.host.rendered.empty());
    EXPECT_EQ(rig.host.rendered.back().second.cursor.globalPosition, QVector2D());
    rig.host.edit([](SettingsSnapshot& s) { s.theme = Theme::smoke; });
    for (int i = 0; i < 5; ++i) {
        rig.pointer += QPointF(30, 10);
        rig.tickOnce();
    }
    EXPECT_EQ(rig.host.rendered.back().second.cursor.globalPosition, QVector2D(rig.pointer));
}

// The pace each situation leaves for the next tick: every tick while frames
// are drawn (the preview's too), a slow poll while only the window list or a
// resting pointer can change anything, none while switched off, while the
// window stack's or the pointer's own events say when something may change,
// or while no window can take a frame.
TEST(FrameLoop, NothingToDrawSlowsOrStopsTheTicks)
{
    struct Case {
        const char* what;
        std::function<void(Rig&)> setUp;
        double minimum;
        double maximum;
    };
    const double sleeping = TickPace::asleep().interval;
    const Case cases[] = {
        {"drawing", [](Rig&) {}, 0.0, 0.0},
        {"switched off", [](Rig& r) { r.host.edit([](SettingsSnapshot& s) { s.isEnabled = false; }); }, sleeping,
         sleeping},
        {"switched off, preview shown",
         [](Rig& r) {
             r.host.previewAttached = true;
             r.host.edit([](SettingsSnapshot& s) { s.isEnabled = false; });
         },
         0.0, 0.0},
        {"every display covered", [](Rig& r) { r.coverDisplay(0); }, FrameLoop::hiddenPollInterval,
         FrameLoop::hiddenPollInterval},
        {"every display covered, the window stack's events followed",
         [](Rig& r) {
             r.loop.setWindowStackFollowed(true);
             r.coverDisplay(0);
         },
         sleeping, sleeping},
        {"every display covered, preview shown",
         [](Rig& r) {
             r.host.previewAttached = true;
             r.coverDisplay(0);
         },
         0.0, 0.0},
        {"every display switched off",
         [](Rig& r) { r.host.edit([](SettingsSnapshot& s) {
                          s.displayEnabled = {{1, false}};
                      }); }, sleeping, sleeping},
        {"contour, pointer at rest",
         [](Rig& r) {
             r.host.edit([](SettingsSnapshot& s) {
                 s.autoPilotEnabled = false;
                 s.theme = Theme::contour;
             });
         },
         0.02, 0.06},
        {"contour, pointer at rest, its events followed",
         [](Rig& r) {
             r.loop.setPointerMotionFollowed(true);
             r.host.edit([](SettingsSnapshot& s) {
                 s.autoPilotEnabled = false;
                 s.theme = Theme::contour;
             });
         },
         sleeping, sleeping},
        {"every window holding both its drawables", [](Rig& r) { r.host.drawablesTaken = {1}; }, sleeping, sleeping},
        {"ticker at rest",
         [](Rig& r) {
             r.host.edit([](SettingsSnapshot& s) {
                 s.autoPilotEnabled = false;
                 s.theme = Theme::ticker;
             });
         },
         FrameLoop::hiddenPollInterval, FrameLoop::hiddenPollInterval},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.host.previewAttached = false;
        c.setUp(rig);
        rig.ticks(90);
        const double interval = rig.loop.pace().interval;
        EXPECT_GE(interval, c.minimum) << c.what;
        EXPECT_LE(interval, c.maximum) << c.what;
    }
}

// Where the window stack's events are followed, the window list is read
// once after each change they report and never at the plan's poll interval:
// while a display shows, the next tick reads it (no wake needed); while every
// display is covered nothing ticks, and word of a change asks for a wake.
TEST(FrameLoop, AFollowedWindowStackIsReadOnlyAfterItMoved)
{
    Rig rig;
    rig.host.previewAttached = false;
    rig.loop.setWindowStackFollowed(true);
    rig.ticks(10);
    EXPECT_EQ(rig.stackReads, 1) << "read at the first tick";
    rig.ticks(60);
    EXPECT_EQ(rig.stackReads, 1) << "a second of ticks, many poll intervals: no poll";

    rig.coverDisplay(0);
    EXPECT_FALSE(rig.loop.noteWindowStackChanged()) << "a display shows: the next tick comes anyway";
    rig.tickOnce();
    EXPECT_EQ(rig.stackReads, 2);
    ASSERT_EQ(rig.loop.occludedDisplays(), std::set<std::uint32_t>{1});
    EXPECT_EQ(rig.loop.pace(), TickPace::asleep()) << "nothing polls";
    rig.tickOnce(10.0);
    EXPECT_EQ(rig.stackReads, 2) << "a tick for something else reads nothing";
    rig.stack->windows.clear(); // the covering window went
    EXPECT_TRUE(rig.loop.noteWindowStackChanged());
    rig.tickOnce(0.001);
    EXPECT_EQ(rig.stackReads, 3);
    EXPECT_TRUE(rig.loop.occludedDisplays().empty()) << "read again at once";
    EXPECT_EQ(rig.loop.pace(), TickPace::everyTick());
    EXPECT_EQ(rig.loop.previousEffectiveVisible().at(1), true);
}

// The overlays follow the settings: one sync per new snapshot, not one per
// tick.
TEST(FrameLoop, OverlaysAreSyncedOncePerNewSnapshot)
{
    Rig rig;
    rig.ticks(20);
    EXPECT_EQ(rig.host.overlaySyncs, 1);
    rig.host.edit([](SettingsSnapshot& s) { s.isEnabled = false; });
    rig.ticks(5);
    EXPECT_EQ(rig.host.overlaySyncs, 2) << "switching off reaches the overlays";
}

// A theme the engine draws nothing for (its picture is the desktop window's
// own layers: a video, a web page) is cleared once and then rests until its
// surfaces change, instead of a clear and a present at every tick under it.
TEST(FrameLoop, ThemesWithoutAPictureOfTheEnginesRestAfterTheFirstClear)
{
    for (const Theme theme : allCases<Theme>()) {
        if (themeDraw(theme).pipeline)
            continue;
        Rig rig;
        rig.host.edit([theme](SettingsSnapshot& s) {
            s.theme = theme;
            s.autoPilotEnabled = false;
        });
        rig.ticks(30);
        EXPECT_EQ(rig.host.rendered.size(), 1u) << rawValue(theme);
        rig.host.setDisplays({1});
        rig.ticks(30);
        EXPECT_EQ(rig.host.rendered.size(), 2u) << rawValue(theme) << ": new surfaces are cleared again";
    }
}

// Pulse, which moves by itself, without the autopilot and without a preview.
namespace {

void drawPulse(Rig& rig, FrameRateLimit limit)
{
    rig.host.previewAttached = false;
    rig.host.edit([limit](SettingsSnapshot& s) {
        s.theme = Theme::pulse;
        s.autoPilotEnabled = false;
        s.frameRateLimit = limit;
    });
}

} // namespace

// While every shown window holds both its drawables (the frame it shows and
// the one it has yet to show) no frame is rendered and nothing ticks: the
// engine wakes the loop when a window gives one back, and that tick renders.
// Two displays: the one whose window can take a frame gets it alone.
TEST(FrameLoop, NoFrameIsRenderedWhileNoWindowHasAFreeDrawable)
{
    Rig rig;
    drawPulse(rig, FrameRateLimit::fps60);
    rig.ticks(5);
    const std::size_t calls = rig.host.rendered.size();
    rig.host.drawablesTaken = {1};
    rig.ticks(30);
    EXPECT_EQ(rig.host.rendered.size(), calls) << "rendered with no drawable free";
    EXPECT_TRUE(rig.loop.waitsForDrawable());
    EXPECT_EQ(rig.loop.pace(), TickPace::asleep()) << "the ticks go on while nothing can be drawn";
    rig.host.drawablesTaken.clear(); // the window showed its frame and gave the older back
    rig.tickOnce();
    EXPECT_EQ(rig.host.rendered.size(), calls + 1);
    EXPECT_EQ(rig.loop.pace(), TickPace::everyTick());

    rig.host.setDisplays({1, 2});
    rig.host.drawablesTaken = {2};
    const std::size_t before = rig.host.rendered.size();
    rig.ticks(10);
    EXPECT_EQ(rig.host.renderedSince(before), (std::set<std::uint32_t>{1}));
    EXPECT_EQ(rig.host.rendered.size(), rig.host.presented.size());
}

// Only frames a window took move the simulation on: each presented frame's
// time is the last presented one's plus its own step, the clock is the sum
// of the presented steps, and the time of the ticks held for a drawable
// arrives in the next presented frame rather than being lost or spent on
// frames nobody saw.
TEST(FrameLoop, TheSimulationClockCountsOnlyPresentedFrames)
{
    Rig rig;
    drawPulse(rig, FrameRateLimit::unlimited);
    rig.tickOnce();
    rig.host.drawablesTaken = {1};
    // A slow window: it gives a drawable back only every second tick.
    for (int i = 1; i <= 90; ++i) {
        if (i % 2 == 0)
            rig.host.drawablesTaken.clear();
        rig.tickOnce();
        rig.host.drawablesTaken = {1};
    }
    const auto& presented = rig.host.presented;
    ASSERT_GE(presented.size(), 25u);
    EXPECT_EQ(rig.host.rendered.size(), presented.size()) << "frames rendered for nothing";
    double sum = 0.0;
    for (std::size_t i = 0; i < presented.size(); ++i) {
        sum += presented[i].second.dt;
        EXPECT_NEAR(presented[i].second.time, sum, 1e-4) << "frame " << i;
    }
    EXPECT_NEAR(rig.loop.simulationClock(), sum, 1e-4);
    // Each presented frame steps over the two ticks since the last one.
    for (std::size_t i = 1; i < presented.size(); ++i)
        EXPECT_NEAR(presented[i].second.dt, 2 * tick, 1e-3) << "frame " << i;
}

// The frame-rate limit's schedule moves with presented frames only: a due
// frame that found no drawable does not use up its turn, so the tick after,
// with a drawable back, renders at once.
TEST(FrameLoop, TheFrameRateLimitCountsOnlyPresentedFrames)
{
    Rig rig;
    drawPulse(rig, FrameRateLimit::fps30);
    rig.ticks(10); // frames on every second tick, the first one's included
    ASSERT_EQ(rig.host.presented.size(), 5u);
    rig.host.drawablesTaken = {1};
    rig.tickOnce(); // due, no drawable
    ASSERT_EQ(rig.host.presented.size(), 5u);
    rig.host.drawablesTaken.clear();
    rig.tickOnce(); // a drawable back
    EXPECT_EQ(rig.host.presented.size(), 6u) << "the frame that found no drawable counted against the limit";
}

// Contour, where the pointer's X events are followed, past its first frames
// with the pointer still.
namespace {

void restUnderAStillPointer(Rig& rig)
{
    rig.host.previewAttached = false;
    rig.loop.setPointerMotionFollowed(true);
    rig.host.edit([](SettingsSnapshot& s) {
        s.theme = Theme::contour;
        s.autoPilotEnabled = false;
    });
    rig.ticks(60);
}

} // namespace

// Where the pointer's X events are followed, a picture at rest under a still
// pointer leaves nothing ticking and nothing polling: the loop arms the
// events and sleeps; their word of a motion wakes it, and the motion is drawn.
TEST(FrameLoop, AtRestUnderAStillPointerTheLoopSleepsUntilThePointerMoves)
{
    Rig rig;
    restUnderAStillPointer(rig);
    ASSERT_EQ(rig.loop.pace(), TickPace::asleep()) << "a poll timer runs at rest";
    EXPECT_GE(rig.host.pointerArms, 1);
    const std::size_t resting = rig.host.rendered.size();
    const int reads = rig.pointerReads;
    // Ticks for something else (new settings, say) poll nothing either: one
    // read each, to see whether the pointer moved before the events were armed.
    rig.ticks(10);
    EXPECT_EQ(rig.loop.pace(), TickPace::asleep());
    EXPECT_LE(rig.pointerReads, reads + 10);
    EXPECT_EQ(rig.host.rendered.size(), resting);

    rig.pointer += QPointF(40, 0);
    EXPECT_TRUE(rig.loop.notePointerMoved()) << "the sleeping loop asks to be woken";
    rig.tickOnce();
    EXPECT_EQ(rig.host.rendered.size(), resting + 1) << "the motion is not drawn";
    EXPECT_EQ(rig.loop.pace(), TickPace::everyTick());
    EXPECT_FALSE(rig.loop.notePointerMoved()) << "a loop drawing frames needs no wake";
}

// A motion after the last frame's sample but before the events were armed
// sends no event: the loop sees it by reading the pointer once after arming,
// and draws instead of sleeping.
TEST(FrameLoop, AMotionJustBeforeTheEventsAreArmedIsNotMissed)
{
    Rig rig;
    restUnderAStillPointer(rig);
    const std::size_t resting = rig.host.rendered.size();
    rig.host.onPointerArmed = [&rig] { rig.pointer += QPointF(40, 0); };
    rig.tickOnce();
    rig.host.onPointerArmed = {};
    EXPECT_NE(rig.loop.pace(), TickPace::asleep());
    rig.tickOnce();
    EXPECT_GT(rig.host.rendered.size(), resting);
}

// The picture under a pointer that stops settles in time, not in frames: at
// sixty frames a second or at a few (a loaded machine), the last frame comes
// no later than two seconds after the last motion (or, where frames are
// further apart, is the first frame after it), it shows the cursor filters
// closed on the pointer, and nothing is drawn in the half minute after.
TEST(FrameLoop, ThePictureSettlesWithinSecondsOfTheLastMotionAtAnyFrameRate)
{
    constexpr double speed = 150.0; // points a second
    for (const double spacing : {tick, 0.2, 0.667, 2.0}) {
        SCOPED_TRACE(fmt::format("a frame every {:.3f} s", spacing));
        Rig rig;
        rig.host.previewAttached = false;
        rig.loop.setPointerMotionFollowed(true);
        rig.host.edit([](SettingsSnapshot& s) {
            s.theme = Theme::contour;
            s.autoPilotEnabled = false;
        });
        std::vector<double> drawnAt;
        const auto tickAndNote = [&] {
            const std::size_t before = rig.host.presented.size();
            rig.tickOnce(spacing);
            if (rig.host.presented.size() > before)
                drawnAt.push_back(rig.now);
        };
        while (drawnAt.size() < 3 || rig.now < 1010.0) {
            rig.pointer += QPointF(speed * spacing, 0);
            rig.loop.notePointerMoved();
            tickAndNote();
        }
        const double lastMotion = rig.now;
        const std::size_t moving = drawnAt.size();
        while (rig.now < lastMotion + 32.0)
            tickAndNote();

        ASSERT_GT(drawnAt.size(), moving) << "the pointer's stop is never drawn";
        EXPECT_LE(drawnAt.back() - lastMotion, std::max(2.0, spacing) + 1e-6)
            << drawnAt.size() - moving << " frames after the pointer stopped";
        const CursorState& shown = rig.host.presented.back().second.cursor;
        EXPECT_LT(std::abs(shown.filteredPosition.x() - float(rig.pointer.x())), 0.1 * speed * spacing)
            << "the picture left standing lags the pointer";
        EXPECT_EQ(rig.loop.pace(), TickPace::asleep());
    }
}
