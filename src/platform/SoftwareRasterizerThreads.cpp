/*
 * Walks the process's own threads under /proc, picks the rasterizer workers by name and raises
 * their nice value. It reaches only threads that exist during the walk, so workers started later
 * need another call.
 */
#include "platform/SoftwareRasterizerThreads.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <sys/resource.h>

namespace halcyonite::platform {

namespace {

// llvmpipe names its workers "llvmpipe-0", "llvmpipe-1", ...
bool isRasterizerWorker(const std::string& name)
{
    return name.starts_with("llvmpipe-");
}

} // namespace

int lowerSoftwareRasterizerPriority(int nice)
{
    int yielded = 0;
    std::error_code error;
    // With an error code passed in, a directory that can't be opened gives an empty walk and a
    // result of 0.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || !isRasterizerWorker(name))
            continue;
        const auto tid = static_cast<id_t>(std::stoul(task.path().filename().string()));
        // A nice value of -1 is a valid answer, so only errno, cleared beforehand, tells failure
        // from success.
        errno = 0;
        const int now = ::getpriority(PRIO_PROCESS, tid);
        if (errno != 0)
            continue; // gone meanwhile
        // A worker already at 15 when 10 is asked for stays at 15 and still counts.
        if (now >= nice || ::setpriority(PRIO_PROCESS, tid, nice) == 0)
            ++yielded;
    }
    return yielded;
}

} // namespace halcyonite::platform
