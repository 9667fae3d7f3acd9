#include "platform/QuitSignals.h"
#include "support/ProcessEventsUntil.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <vector>
#include <pthread.h>

namespace halcyonite::platform {
namespace {

constexpr std::array quitSignalNumbers{SIGINT, SIGTERM, SIGHUP};

// The quit signals this thread holds back.
std::vector<int> heldHere()
{
    sigset_t mask;
    sigemptyset(&mask);
    ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    std::vector<int> held;
    for (int number : quitSignalNumbers)
        if (sigismember(&mask, number) == 1)
            held.push_back(number);
    return held;
}

// The quit signals a process started from here holds back, as it reports
// them itself: a mask is passed on through fork and exec.
std::vector<int> heldByAChild()
{
    QProcess child;
    child.start("sed", {"-n", "s/^SigBlk:[[:space:]]*//p", "/proc/self/status"});
    if (!child.waitForFinished(10000))
        return {-1};
    const quint64 mask = child.readAllStandardOutput().trimmed().toULongLong(nullptr, 16);
    std::vector<int> held;
    for (int number : quitSignalNumbers)
        if (mask & (quint64(1) << (number - 1)))
            held.push_back(number);
    return held;
}

// Linking the quit handling holds nothing by itself: a program that links it
// without asking (every test binary) starts children that stop when told to,
// such as the X servers the tests start and stop with SIGTERM.
TEST(QuitSignals, NothingIsHeldUntilTheApplicationAsks)
{
    EXPECT_EQ(heldHere(), std::vector<int>{});
    EXPECT_EQ(heldByAChild(), std::vector<int>{});
}

// Asked to, a quit signal that comes while the application starts waits and
// reaches the handler once it is made; from then on none is held.
TEST(QuitSignals, AHeldSignalReachesTheHandlerOnceItIsMade)
{
    QuitSignals::holdUntilReady();
    EXPECT_EQ(heldHere(), (std::vector<int>{SIGINT, SIGTERM, SIGHUP}));
    ::raise(SIGTERM);

    QuitSignals quit;
    std::vector<int> requested;
    QObject::connect(&quit, &QuitSignals::quitRequested, [&](int number) { requested.push_back(number); });
    EXPECT_TRUE(test::processEventsUntil([&] { return !requested.empty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(requested, std::vector<int>{SIGTERM});
    EXPECT_EQ(heldHere(), std::vector<int>{});
    EXPECT_EQ(heldByAChild(), std::vector<int>{});
}

} // namespace
} // namespace halcyonite::platform
