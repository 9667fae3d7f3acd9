/*
 * Captures standard error and compares what the log functions wrote: first the exact text of
 * single lines, then whether lines from four threads stay whole. The capture has to begin before
 * the first log call, and the threads are joined before its text is taken.
 */
#include "platform/Log.h"
#include "support/CapturedStandardError.h"

#include <QTemporaryFile>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace halcyonite::platform {
namespace {

using test::CapturedStandardError;

TEST(Log, LinesReachStandardErrorWithTheProductPrefixWhereAsked)
{
    CapturedStandardError captured;
    log::info(log::withProductPrefix("Frame timer stopped"));
    log::error("plain error line");
    EXPECT_EQ(captured.finish(), "Halcyonite: Frame timer stopped\nplain error line\n");
}

TEST(Log, LinesFromManyThreadsNeverInterleave)
{
    CapturedStandardError captured;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                log::info("thread " + std::to_string(t) + " line " + std::to_string(i) + " "
                          + std::string(100, static_cast<char>('a' + t)));
        });
    for (auto& thread : threads)
        thread.join();
    std::istringstream lines(captured.finish());
    std::set<std::string> seen;
    std::string line;
    while (std::getline(lines, line)) {
        ASSERT_EQ(line.rfind("thread ", 0), 0u) << line;
        // Each thread pads with a letter of its own, so 100 equal characters at the end show that
        // no other line broke in.
        const char fill = line.back();
        EXPECT_EQ(line.substr(line.size() - 100), std::string(100, fill)) << line;
        seen.insert(line);
    }
    // 4 threads times 200 lines, all different, so a lost line lowers the count.
    EXPECT_EQ(seen.size(), 800u);
}

} // namespace
} // namespace halcyonite::platform
