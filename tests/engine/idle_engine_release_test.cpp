// Which themes come due for their engines to be let go: drawn before, not
// within the delay, each given once until drawn again.

#include <gtest/gtest.h>

#include "engine/IdleEngineRelease.h"

namespace halcyonite {
namespace {

using std::chrono::seconds;
// A fixed base for the test clock. The tests pass in times as offsets from it, so nothing here
// sleeps or reads a real clock.
const IdleEngineRelease::TimePoint kStart{seconds(100)};

TEST(IdleEngineReleaseTest, ThemesComeDueTheirDelayAfterTheirLastFrameAndOnlyOnce)
{
    IdleEngineRelease release(seconds(10));
    release.drawn(Theme::neon, kStart);
    release.drawn(Theme::tide, kStart + seconds(4));
    release.drawn(Theme::neon, kStart + seconds(6)); // a switch back within the delay keeps it

    struct Step {
        seconds at;
        std::vector<Theme> due;
    };
    // Tide falls due at 4 + 10 = 14 and neon at 6 + 10 = 16, counted from the last frame. The
    // steps at 15 and 60 check that a theme already given is not given a second time.
    const std::vector<Step> steps{
        {seconds(9), {}},
        {seconds(10), {}}, // neon's first frame is no longer what counts
        {seconds(14), {Theme::tide}},
        {seconds(15), {}},
        {seconds(16), {Theme::neon}},
        {seconds(60), {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at.count());
        EXPECT_EQ(release.takeDue(kStart + step.at), step.due);
    }
    // Being handed out by takeDue also ends a theme's live state, with no separate call.
    EXPECT_FALSE(release.isLive(Theme::neon));
    EXPECT_FALSE(release.isLive(Theme::tide));
}

TEST(IdleEngineReleaseTest, AThemeDrawnAgainAfterComingDueComesDueAgain)
{
    IdleEngineRelease release(seconds(10));
    release.drawn(Theme::smoke, kStart);
    EXPECT_TRUE(release.isLive(Theme::smoke));
    EXPECT_EQ(release.takeDue(kStart + seconds(10)), std::vector<Theme>{Theme::smoke});
    release.drawn(Theme::smoke, kStart + seconds(30));
    EXPECT_TRUE(release.isLive(Theme::smoke));
    // Drawn again at 30, smoke is due at 40: one second earlier gives nothing, and the exact end
    // of the delay already counts.
    EXPECT_TRUE(release.takeDue(kStart + seconds(39)).empty());
    EXPECT_EQ(release.takeDue(kStart + seconds(40)), std::vector<Theme>{Theme::smoke});
}

TEST(IdleEngineReleaseTest, ATakeBeforeAnyThemeCouldBeDueLeavesEveryThemeLive)
{
    IdleEngineRelease release(seconds(10));
    // Taking with nothing drawn must not upset the later schedule, in which weather is due at 10
    // and ascii at 18.
    EXPECT_TRUE(release.takeDue(kStart).empty());
    release.drawn(Theme::weather, kStart);
    release.drawn(Theme::ascii, kStart + seconds(8));
    EXPECT_EQ(release.takeDue(kStart + seconds(12)), std::vector<Theme>{Theme::weather});
    EXPECT_TRUE(release.isLive(Theme::ascii)) << "looked at again only when the next can be due";
    EXPECT_TRUE(release.takeDue(kStart + seconds(17)).empty());
    EXPECT_EQ(release.takeDue(kStart + seconds(18)), std::vector<Theme>{Theme::ascii});
}

} // namespace
} // namespace halcyonite
