// Threads that allocate at the same time share at most two heaps once the
// process asked for few, counted from the C library's own report of its
// heaps.

#include "platform/FreedMemory.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace halcyonite::platform {
namespace {

#ifdef __GLIBC__
// The heaps the C library keeps now: one <heap nr=...> each in its report.
int heapCount()
{
    char* text = nullptr;
    std::size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    malloc_info(0, report);
    std::fclose(report);
    const std::string xml(text, size);
    std::free(text);
    int count = 0;
    for (auto at = xml.find("<heap nr="); at != std::string::npos; at = xml.find("<heap nr=", at + 1))
        ++count;
    return count;
}

TEST(FreedMemory, ThreadsAllocatingTogetherShareAtMostTwoHeaps)
{
    if (std::getenv("MALLOC_ARENA_MAX") || std::getenv("GLIBC_TUNABLES"))
        GTEST_SKIP() << "the environment sets the C library's heap limit";
    keepFewHeaps();
    const int before = heapCount();
    // Six threads, each holding an allocation while all the others make
    // theirs; by default each would get a heap of its own.
    constexpr int threads = 6;
    std::barrier allHolding(threads);
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back([&allHolding] {
            std::vector<char> held(64 * 1024, 1);
            allHolding.arrive_and_wait();
            std::vector<char> more(64 * 1024, 2);
            allHolding.arrive_and_wait();
        });
    for (auto& thread : running)
        thread.join();
    EXPECT_LE(heapCount(), std::max(before, 2));
}
#endif

} // namespace
} // namespace halcyonite::platform
