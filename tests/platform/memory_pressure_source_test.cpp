#include "platform/MemoryPressureSource.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

using halcyonite::platform::MemoryPressureEvent;
using halcyonite::platform::MemoryPressureSource;

namespace {

// Collects work handed to the target queue so a test can run it later.
struct QueuedTarget {
    std::deque<std::function<void()>> work;
    MemoryPressureSource::Executor executor()
    {
        return [this](std::function<void()> f) { work.push_back(std::move(f)); };
    }
    void drain()
    {
        while (!work.empty()) {
            auto f = std::move(work.front());
            work.pop_front();
            f();
        }
    }
};

} // namespace

TEST(MemoryPressureSource, InjectedEventsReachTheHandlerOnTheTarget)
{
    QueuedTarget target;
    std::vector<MemoryPressureEvent> seen;
    MemoryPressureSource source([&](MemoryPressureEvent e) { seen.push_back(e); }, target.executor());
    source.resume();

    source.injectEvent({.warning = true});
    source.injectEvent({.critical = true});
    EXPECT_TRUE(seen.empty()) << "the handler runs on the target, not on the caller";
    target.drain();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].warning && !seen[0].critical);
    EXPECT_TRUE(seen[1].critical && !seen[1].warning);
}

TEST(MemoryPressureSource, NothingArrivesBeforeResumeOrAfterCancel)
{
    QueuedTarget target;
    int calls = 0;
    MemoryPressureSource source([&](MemoryPressureEvent) { ++calls; }, target.executor());
    source.injectEvent({.warning = true});
    target.drain();
    EXPECT_EQ(calls, 0);

    source.resume();
    source.injectEvent({.warning = true});
    source.cancel(); // an event already queued on the target is dropped there
    target.drain();
    source.injectEvent({.critical = true});
    target.drain();
    EXPECT_EQ(calls, 0);

    source.resume(); // cancelled is final
    source.injectEvent({.critical = true});
    target.drain();
    EXPECT_EQ(calls, 0);
}

TEST(MemoryPressureSource, MissingPressureInformationIsSilentNotAnError)
{
    QTemporaryDir dir;
    int calls = 0;
    MemoryPressureSource source([&](MemoryPressureEvent) { ++calls; }, {},
                                (dir.path() + "/pressure/memory").toStdString());
    source.resume();
    EXPECT_FALSE(source.isArmed());
    source.injectEvent({.warning = true}); // the source still works as a source
    EXPECT_EQ(calls, 1);
    source.cancel();
}

TEST(MemoryPressureSource, RealTriggersArmAndCancelPromptly)
{
    // Whether the kernel accepts a trigger depends on the machine and the
    // privileges; either way resume and cancel must neither fail nor hang.
    MemoryPressureSource source([](MemoryPressureEvent) {});
    source.resume();
    if (!source.isArmed())
        GTEST_LOG_(INFO) << "pressure triggers unavailable here; the source stays silent";
    source.cancel();
    EXPECT_FALSE(source.isArmed());
}
