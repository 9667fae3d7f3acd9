// Once the engine's render thread has its context, the software rasterizer's
// workers (llvmpipe's, which draw every frame of the wallpaper where no GPU
// does) run at a lower priority than the main thread, which answers the
// person's input and a screen reader: while the wallpaper draws they would
// otherwise take every core the main thread waits for. Skips where GL is
// drawn by a GPU (no such workers) or there is no GL for the render thread.
#include "engine/RenderThread.h"
#include "render/RenderingError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

using namespace halcyonite;

namespace {

const bool engineSettings = [] {
    RenderThread::prepareApplication();
    return true;
}();

// The nice value of each of this process's threads whose name starts with
// `prefix`, by thread id.
std::map<int, int> niceOfThreads(const std::string& prefix)
{
    std::map<int, int> nice;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || !name.starts_with(prefix))
            continue;
        const int tid = std::stoi(task.path().filename().string());
        errno = 0;
        const int value = ::getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
        if (errno == 0)
            nice[tid] = value;
    }
    return nice;
}

int niceOfThisThread()
{
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
}

} // namespace

TEST(RasterizerPriority, TheSoftwareRasterizersWorkersGiveWayToTheMainThread)
{
    const int mainNice = niceOfThisThread();
    std::unique_ptr<RenderThread> render;
    try {
        render = std::make_unique<RenderThread>();
    } catch (const RenderingError& error) {
        GTEST_SKIP() << "no GL for the render thread: " << error.what();
    }
    const std::map<int, int> workers = niceOfThreads("llvmpipe-");
    if (workers.empty())
        GTEST_SKIP() << "GL is not drawn by llvmpipe here (LP_NUM_THREADS=0, or a GPU)";
    for (const auto& [tid, nice] : workers)
        EXPECT_GT(nice, mainNice) << "llvmpipe worker " << tid;
    // The main thread itself keeps its priority.
    EXPECT_EQ(niceOfThisThread(), mainNice);
}
