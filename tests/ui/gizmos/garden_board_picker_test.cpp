// The garden board's height for its plants, and the kept size of the desktop
// it stands for.

#include "ui/gizmos/GardenBoardPicker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <mutex>
#include <thread>

namespace {

using halcyonite::GardenInstance;
using halcyonite::ui::GardenBoardPicker;

// One plant per scale, everything else at its default, since the height is tested against scale
// only.
std::vector<GardenInstance> plants(std::initializer_list<float> scales)
{
    std::vector<GardenInstance> list;
    for (const float s : scales) {
        GardenInstance plant;
        plant.scale = s;
        list.push_back(plant);
    }
    return list;
}

TEST(GardenBoardHeight, TallEnoughForTheLargestPlant)
{
    // An empty garden still gets the base height, the same as plants up to scale 1.0.
    EXPECT_EQ(GardenBoardPicker::boardHeight({}), 220);
    EXPECT_EQ(GardenBoardPicker::boardHeight(plants({0.4f, 1.0f, 0.9f})), 220);
    // 220 + (1.5 - 1.0) * 112 = 276.
    EXPECT_EQ(GardenBoardPicker::boardHeight(plants({1.5f})), 276);
    // Clamped to 1.8 as a 32-bit float, then widened.
    EXPECT_EQ(GardenBoardPicker::boardHeight(plants({2.5f})), 309.5999946594238);
    // The largest plant decides wherever it stands in the list.
    EXPECT_EQ(GardenBoardPicker::boardHeight(plants({0.3f, 1.5f, 1.2f})), 276);
}

TEST(GardenBoardHeight, ScalesThatAreNotNumbersAreSkipped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(GardenBoardPicker::boardHeight(plants({nan})), 220);
    // Infinity is dropped, not clamped: clamping it to 1.8 would give about 309.6 instead of the
    // 276 that comes from 1.5.
    EXPECT_EQ(GardenBoardPicker::boardHeight(plants({nan, 1.5f, inf})), 276);
}

TEST(ReferenceScreen, LargestWidthAndHeightTakenApart)
{
    const std::vector<QSizeF> none;
    EXPECT_EQ(GardenBoardPicker::largestScreenSize(none), QSizeF(1920, 1080));
    // A size with one side at or below zero is dropped whole. Taking sides singly here would give
    // 1200 x 900 rather than the fallback.
    const std::vector<QSizeF> empty{{0, 900}, {1200, 0}, {-5, -5}};
    EXPECT_EQ(GardenBoardPicker::largestScreenSize(empty), QSizeF(1920, 1080));
    const std::vector<QSizeF> two{{2560, 1440}, {1512, 1982}};
    // The width comes from the first screen and the height from the second, so the result need not
    // match one real screen.
    EXPECT_EQ(GardenBoardPicker::largestScreenSize(two), QSizeF(2560, 1982));
}

// A clock and a screen list the test moves.
class ReferenceScreenCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        GardenBoardPicker::setClock([this] { return now.load(); });
        // Each call adds one to reads, which lets a test tell a kept size from a fresh one.
        GardenBoardPicker::setScreenSource([this] {
            ++reads;
            std::lock_guard guard(lock);
            return screens;
        });
    }
    void TearDown() override
    {
        // Both hooks capture this fixture and are set on the class, so they must be cleared before
        // the fixture is destroyed.
        GardenBoardPicker::setClock({});
        GardenBoardPicker::setScreenSource({});
    }
    void setScreens(std::vector<QSizeF> list)
    {
        // The screen source may be running on another thread, so the list changes only under the
        // lock it reads with.
        std::lock_guard guard(lock);
        screens = std::move(list);
    }

    std::atomic<std::chrono::steady_clock::time_point> now{std::chrono::steady_clock::time_point{}
                                                           + std::chrono::hours(1)};
    std::atomic<int> reads{0};
    std::mutex lock;
    std::vector<QSizeF> screens;
};

TEST_F(ReferenceScreenCache, KeptForOneSecondThenReadAgain)
{
    EXPECT_EQ(GardenBoardPicker::referenceScreenSize(), QSizeF(1920, 1080));
    setScreens({{2560, 1440}});
    // Exactly 1000 ms still counts as within the second; the millisecond added below is what makes
    // the kept size run out.
    now = now.load() + std::chrono::milliseconds(1000);
    EXPECT_EQ(GardenBoardPicker::referenceScreenSize(), QSizeF(1920, 1080)); // within the second
    EXPECT_EQ(reads, 1);
    now = now.load() + std::chrono::milliseconds(1);
    EXPECT_EQ(GardenBoardPicker::referenceScreenSize(), QSizeF(2560, 1440));
    EXPECT_EQ(reads, 2);
    setScreens({{2560, 1440}, {1512, 1982}});
    now = now.load() + std::chrono::milliseconds(1500);
    EXPECT_EQ(GardenBoardPicker::referenceScreenSize(), QSizeF(2560, 1982));
}

TEST_F(ReferenceScreenCache, CallersOnTwoThreadsAgree)
{
    // The list is set before the threads start and never changes, so a differing answer can only
    // be a fault in sharing the kept size.
    setScreens({{2560, 1440}, {1512, 1982}});
    std::atomic<int> wrong{0};
    auto ask = [&] {
        for (int i = 0; i < 2000; ++i) {
            if (GardenBoardPicker::referenceScreenSize() != QSizeF(2560, 1982))
                ++wrong;
            // Each thread does this twenty times, and two seconds outlasts the one second a size
            // is kept.
            if (i % 100 == 0)
                now = now.load() + std::chrono::seconds(2); // let the cache run out now and then
        }
    };
    std::thread a(ask);
    std::thread b(ask);
    a.join();
    b.join();
    EXPECT_EQ(wrong, 0);
    // The first read plus at least one after the clock has jumped.
    EXPECT_GE(reads, 2);
}

} // namespace
