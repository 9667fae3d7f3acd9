/*
 * Checks how work is handed to the Qt main thread, queued or waited for, and how that thread is
 * told from others. Queued work runs only while the event loop turns, so the tests spin it
 * themselves through processEventsUntil and must run on the main thread.
 */
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace halcyonite::platform {
namespace {

// Spins the main event loop until the condition holds (or a generous limit).
template <typename Condition>
bool processEventsUntil(Condition condition)
{
    QDeadlineTimer deadline(20000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asks once more, so a condition met in the last round before the deadline still counts.
    return condition();
}

TEST(MainThread, TellsTheMainThreadApart)
{
    EXPECT_TRUE(isMainThread());
    // Starts as true so that the check fails if the thread never writes its answer.
    bool inWorker = true;
    std::thread([&] { inWorker = isMainThread(); }).join();
    EXPECT_FALSE(inWorker);
}

TEST(MainThread, WorkFromAnotherThreadRunsOnTheMainThread)
{
    std::atomic<bool> ran{false};
    std::atomic<bool> ranOnMain{false};
    std::thread([&] {
        runOnMain([&] {
            ranOnMain = isMainThread() && QThread::currentThread() == qApp->thread();
            ran = true;
        });
    }).join();
    EXPECT_FALSE(ran); // nothing runs until the main loop turns
    ASSERT_TRUE(processEventsUntil([&] { return ran.load(); }));
    EXPECT_TRUE(ranOnMain);
}

TEST(MainThread, WorkFromTheMainThreadIsQueuedNotRunInline)
{
    std::vector<int> order;
    runOnMain([&] { order.push_back(2); });
    runOnMain([&] { order.push_back(3); });
    order.push_back(1);
    ASSERT_TRUE(processEventsUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThread, RunAndWaitReturnsAfterTheWorkIsDone)
{
    bool inlineRan = false;
    runOnMainAndWait([&] { inlineRan = true; }); // on the main thread: at once
    EXPECT_TRUE(inlineRan);

    std::atomic<bool> workerSawResult{false};
    int value = 0;
    std::thread worker([&] {
        runOnMainAndWait([&] { value = isMainThread() ? 42 : -1; });
        workerSawResult = value == 42;
    });
    // The loop has to turn before the join: the worker is blocked until the main thread runs its
    // work, so joining first would leave each waiting for the other.
    ASSERT_TRUE(processEventsUntil([&] { return workerSawResult.load(); }));
    worker.join();
}

} // namespace
} // namespace halcyonite::platform
