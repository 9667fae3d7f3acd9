// When an overlay's web views are made and let go: only once shown, kept
// while the theme stays chosen (the wallpaper switched off included), let go
// a while after the theme is left unless it comes back first.

#include "engine/overlays/OverlayViewLifetime.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

using namespace std::chrono_literals;

namespace halcyonite {
namespace {

struct Counts {
    int made = 0;
    int released = 0;
};

std::unique_ptr<OverlayViewLifetime> lifetimeCounting(Counts& counts, std::chrono::milliseconds delay)
{
    return std::make_unique<OverlayViewLifetime>([&counts] { ++counts.made; }, [&counts] { ++counts.released; }, delay);
}

TEST(OverlayViewLifetime, viewsAreMadeOnlyWhenFirstShownAndKeptWhileTheThemeIsChosen)
{
    Counts counts;
    auto lifetime = lifetimeCounting(counts, 10min);
    EXPECT_FALSE(lifetime->follow(false, true)) << "another theme";
    EXPECT_FALSE(lifetime->follow(true, false)) << "the wallpaper is off";
    EXPECT_EQ(counts.made, 0);
    EXPECT_FALSE(lifetime->isReleasePending());

    EXPECT_TRUE(lifetime->follow(true, true));
    EXPECT_TRUE(lifetime->follow(true, true));
    EXPECT_EQ(counts.made, 1);

    // Switched off with the theme still chosen: kept, nothing pending.
    EXPECT_TRUE(lifetime->follow(true, false));
    EXPECT_FALSE(lifetime->isReleasePending());

    // Another theme: the views still get the state (to hide), and their
    // release waits; the theme back before then cancels it.
    EXPECT_TRUE(lifetime->follow(false, true));
    EXPECT_TRUE(lifetime->isReleasePending());
    EXPECT_TRUE(lifetime->follow(false, true));
    EXPECT_TRUE(lifetime->follow(true, true));
    EXPECT_FALSE(lifetime->isReleasePending());
    EXPECT_EQ(counts.made, 1);
    EXPECT_EQ(counts.released, 0);
}

TEST(OverlayViewLifetime, leavingTheThemeLetsTheViewsGoOnceAndShowingAgainMakesNewOnes)
{
    Counts counts;
    QEventLoop released;
    OverlayViewLifetime lifetime([&] { ++counts.made; },
                                 [&] {
                                     ++counts.released;
                                     released.quit();
                                 },
                                 20ms);
    ASSERT_TRUE(lifetime.follow(true, true));
    EXPECT_TRUE(lifetime.follow(false, true));
    QTimer::singleShot(30000, &released, &QEventLoop::quit);
    released.exec();
    ASSERT_EQ(counts.released, 1);
    EXPECT_FALSE(lifetime.hasViews());
    EXPECT_FALSE(lifetime.follow(false, true)) << "gone views get no state";
    QCoreApplication::processEvents();
    EXPECT_EQ(counts.released, 1);

    EXPECT_TRUE(lifetime.follow(true, true));
    EXPECT_EQ(counts.made, 2);
}

} // namespace
} // namespace halcyonite
