/*
 * Drives a serial task queue from the test thread and checks order, mutual exclusion, deadlines,
 * exceptions, thread naming, priority and destruction. Tasks leave their traces in a locked
 * journal, atomics or plain locals that the test thread then reads. A plain local is read only
 * after a sync call has returned, since that call waits for its task. Where no sync can mark the
 * end, the tests poll with a generous deadline instead.
 */
#include "platform/SerialQueue.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace halcyonite::platform {
namespace {

using namespace std::chrono_literals;

// Records the order tasks ran in, from any thread.
class Journal {
public:
    void add(int entry)
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(entry);
    }
    std::vector<int> entries() const
    {
        // Returns a copy made under the lock, so callers can compare it while tasks go on adding.
        std::lock_guard lock(mutex_);
        return entries_;
    }
    // Polls; does not assert how long it takes.
    bool waitForSize(std::size_t size) const
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            // entries() takes the lock itself; holding it here as well would deadlock, as
            // std::mutex is not recursive.
            if (entries().size() >= size)
                return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

private:
    mutable std::mutex mutex_;
    std::vector<int> entries_;
};

TEST(SerialQueue, RunsTasksOneAtATimeInOrder)
{
    SerialQueue queue("org.halcyonite.test");
    Journal journal;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    for (int i = 0; i < 500; ++i) {
        auto task = [&, i] {
            // The increment yields 2 if another task is still between its own increment and
            // decrement.
            if (++running > 1)
                overlapped = true;
            journal.add(i);
            --running;
        };
        // Mixes both calls: the sync for 7 must wait for the async tasks 1 to 6 given before it.
        if (i % 7 == 0)
            queue.sync(task);
        else
            queue.async(task);
    }
    // Tasks 498 and 499 are async and may still be pending; this empty task runs behind them.
    queue.sync([] {});
    std::vector<int> expected(500);
    for (int i = 0; i < 500; ++i)
        expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(journal.entries(), expected);
    EXPECT_FALSE(overlapped);
}

TEST(SerialQueue, DelayedTasksRunByDeadlineAndTiesKeepTheirOrder)
{
    SerialQueue queue("org.halcyonite.test");
    Journal journal;
    // Given out of deadline order, so running in the order given would record 3, 1, 2.
    queue.asyncAfter(300ms, [&] { journal.add(3); });
    queue.asyncAfter(100ms, [&] { journal.add(1); });
    queue.asyncAfter(200ms, [&] { journal.add(2); });
    queue.async([&] { journal.add(0); });
    // The same delay: the order they were given. (Delays are far apart, so
    // a busy machine cannot swap them between one line and the next.)
    const auto tie = 400ms;
    queue.asyncAfter(tie, [&] { journal.add(4); });
    queue.asyncAfter(tie, [&] { journal.add(5); });
    ASSERT_TRUE(journal.waitForSize(6));
    EXPECT_EQ(journal.entries(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(SerialQueue, SyncFromTheQueueItselfRunsAtOnce)
{
    SerialQueue queue("org.halcyonite.test");
    bool inner = false;
    queue.sync([&] {
        EXPECT_TRUE(queue.isCurrent());
        // Queued behind the outer task, this would wait for a task that is itself waiting.
        queue.sync([&] { inner = true; });
    });
    EXPECT_TRUE(inner);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueue, DestructionDrainsGivenTasksAndDropsWaitingOnes)
{
    Journal journal;
    {
        SerialQueue queue("org.halcyonite.test");
        queue.async([] { std::this_thread::sleep_for(20ms); });
        for (int i = 0; i < 50; ++i)
            queue.async([&journal, i] { journal.add(i); });
        // Run early, it would add a 51st entry; waited for, it would hold up the destructor for an
        // hour.
        queue.asyncAfter(1h, [&journal] { journal.add(-1); });
    }
    EXPECT_EQ(journal.entries().size(), 50u);
    EXPECT_EQ(journal.entries().back(), 49);
}

TEST(SerialQueue, ATaskThatThrowsDoesNotStopTheQueue)
{
    SerialQueue queue("org.halcyonite.test");
    queue.async([] { throw std::runtime_error("task failure on purpose"); });
    bool ranAfter = false;
    queue.sync([&] { ranAfter = true; });
    EXPECT_TRUE(ranAfter);
    EXPECT_THROW(queue.sync([] { throw std::runtime_error("sync failure on purpose"); }), std::runtime_error);
}

TEST(SerialQueue, ThreadIsNamedAfterTheQueue)
{
    EXPECT_EQ(SerialQueue::threadNameFor("org.halcyonite.displaylink"), "displaylink");
    EXPECT_EQ(SerialQueue::threadNameFor("short"), "short");
    // The part after the last dot, cut to 15 characters: Linux allows 16 bytes for a thread name,
    // terminator included.
    EXPECT_EQ(SerialQueue::threadNameFor("a.averyveryverylongsegment"), "averyveryverylo");

    SerialQueue queue("org.halcyonite.render");
    char name[32] = {};
    queue.sync([&] { pthread_getname_np(pthread_self(), name, sizeof name); });
    EXPECT_STREQ(name, "render");
}

TEST(SerialQueue, LowPriorityQueuesRunNiceWithoutPrivileges)
{
    SerialQueue queue("org.halcyonite.background", QueuePriority::background);
    int nice = 0;
    // On Linux a thread id here gives that thread's own nice value; a higher value means lower
    // priority.
    int ownNice = getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    queue.sync([&] { nice = getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))); });
    EXPECT_GT(nice, ownNice);
    // Asking for more than we may have is ignored, not an error.
    SerialQueue urgent("org.halcyonite.urgent", QueuePriority::interactive);
    bool ran = false;
    urgent.sync([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(SerialQueue, AQueueMayBeDestroyedByItsOwnTask)
{
    auto* queue = new SerialQueue("org.halcyonite.selfdestruct");
    std::mutex gate;
    gate.lock(); // holds the queue until every task is given
    std::atomic<bool> after{false};
    queue->async([&gate] { std::lock_guard wait(gate); });
    // Must not run before the next async call, which still uses the queue pointer; the gate
    // ensures that.
    queue->async([queue] { delete queue; });
    queue->async([&after] { after = true; });
    gate.unlock();
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // The queue deletes itself, so no sync can wait for the last task; the flag is polled.
    while (!after && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    EXPECT_TRUE(after); // given before the queue went away, so it still ran
}

} // namespace
} // namespace halcyonite::platform
