// The render thread's view of the settings: a reader thread copies the
// latest snapshot as fast as it can while the main thread writes settings.
// Every copy must be one whole snapshot (never half old, half new) and the
// values must only move forward.
//
// Run it under ThreadSanitizer to check the swap for data races (from the
// checkout's root):
//   cmake -S . -B build-tsan -G Ninja -DHALCYONITE_TSAN=ON
//   ninja -C build-tsan settings_snapshot_concurrency_test
//   ctest --test-dir build-tsan -R settings_snapshot_concurrency_test --output-on-failure

#include "settings/SettingsStore.h"

#include "platform/SettingsFile.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace halcyonite {
namespace {

TEST(SnapshotConcurrency, aReaderAlwaysCopiesOneWholeSnapshotWhileTheMainThreadWrites)
{
    test::TempHome home;
    platform::SettingsFile defaults(std::filesystem::path(home.configHome().toStdString()) / "settings.plist");
    SettingsStore store(defaults);
    ContourParameters start = store.contour();
    start.lineDensity = 0.0f;
    start.lineWidth = 0.0f;
    store.setContour(start);

    std::atomic<bool> writing{true};
    std::atomic<long> copies{0};
    std::atomic<long> torn{0};
    std::atomic<long> backwards{0};

    std::thread reader([&] {
        float lastDensity = -1.0f;
        float lastIntensity = -1.0f;
        while (writing.load(std::memory_order_acquire)) {
            const SharedSettingsSnapshot snapshot = store.latestSnapshot();
            // One write sets both fields of the record together.
            const float density = snapshot->contour.lineDensity;
            if (density != snapshot->contour.lineWidth)
                torn.fetch_add(1);
            if (density < lastDensity || snapshot->masterIntensity < lastIntensity)
                backwards.fetch_add(1);
            lastDensity = density;
            lastIntensity = snapshot->masterIntensity;
            copies.fetch_add(1);
        }
    });

    constexpr int steps = 2000;
    for (int step = 1; step <= steps; ++step) {
        ContourParameters contour = store.contour();
        contour.lineDensity = float(step);
        contour.lineWidth = float(step);
        store.setContour(contour);
        store.setMasterIntensity(double(step));
    }
    writing.store(false, std::memory_order_release);
    reader.join();

    EXPECT_GT(copies.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(backwards.load(), 0);
    EXPECT_EQ(store.latestSnapshot()->contour.lineDensity, float(steps));
    EXPECT_EQ(store.latestSnapshot()->masterIntensity, float(steps));
}

} // namespace
} // namespace halcyonite
