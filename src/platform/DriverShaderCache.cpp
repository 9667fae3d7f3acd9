/*
 * Works out which folder Mesa would cache shaders in, measures the room on its disk and, if that
 * is too little, sets the variable that turns the cache off. keepOffAFullDisk acts on the answer
 * from decide, which sees the environment and the disk only through the functions passed to it.
 * The folder is then remembered under a lock for fullDiskFolder.
 */
#include "platform/DriverShaderCache.h"

#include "platform/Log.h"

#include <pwd.h>
#include <strings.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace halcyonite::platform::DriverShaderCache {

namespace {

std::mutex turnedOffLock;
std::optional<std::filesystem::path> turnedOff;

// The driver's reading of a yes/no variable.
bool saysYes(const std::optional<std::string>& value)
{
    if (!value)
        return false;
    for (const char* yes : {"1", "true", "y", "yes"})
        if (::strcasecmp(value->c_str(), yes) == 0)
            return true;
    return false;
}

} // namespace

Environment Environment::current()
{
    Environment environment;
    environment.variable = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no size, hence the fallback.
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry yields 0 with a null result, so both are checked. pw_dir points into
    // the buffer and is copied before that goes away.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        environment.accountHome = found->pw_dir;
    return environment;
}

std::optional<std::uint64_t> freeSpaceOf(const std::filesystem::path& folder)
{
    // The cache folder is made by the driver on its first start: the disk
    // is the one of the nearest folder that is there.
    std::filesystem::path existing = folder;
    std::error_code error;
    // Climbs until a folder exists. At "/" no relative part is left, which ends the loop; a
    // relative path can shrink to an empty one, for which statvfs fails and the result is unknown.
    while (!std::filesystem::exists(existing, error) && existing.has_relative_path())
        existing = existing.parent_path();
    struct statvfs disk {};
    if (::statvfs(existing.c_str(), &disk) != 0)
        return std::nullopt;
    // Widened before multiplying, so a narrower block count cannot overflow. 2048 blocks of 4096
    // bytes make 8 MiB, exactly the margin, and the cache stays on.
    return std::uint64_t(disk.f_bavail) * disk.f_frsize;
}

std::optional<Decision> decide(const Environment& environment, const FreeSpace& freeSpace)
{
    const auto disable = environment.variable("MESA_SHADER_CACHE_DISABLE");
    // The older name counts only while the newer is unset: a newer "0" beats an older "1".
    if (saysYes(disable ? disable : environment.variable("MESA_GLSL_CACHE_DISABLE")))
        return std::nullopt;
    std::optional<std::string> base = environment.variable("MESA_SHADER_CACHE_DIR");
    if (!base)
        base = environment.variable("MESA_GLSL_CACHE_DIR");
    if (!base)
        base = environment.variable("XDG_CACHE_HOME");
    if (!base && !environment.accountHome.empty())
        base = (environment.accountHome / ".cache").string();
    // A variable set empty leaves the driver no folder, and no cache.
    if (!base || base->empty())
        return std::nullopt;
    Decision decision;
    decision.folder = std::filesystem::path(*base) / "mesa_shader_cache";
    const auto free = freeSpace(decision.folder);
    // Unknown free space leaves the cache on.
    decision.switchOff = free && *free < freeSpaceMargin;
    return decision;
}

void keepOffAFullDisk(const Environment& environment, const FreeSpace& freeSpace)
{
    const auto decision = decide(environment, freeSpace);
    if (!decision || !decision->switchOff)
        return;
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    log::error(log::withProductPrefix("the disk that holds " + decision->folder.string()
                                      + " is full; the graphics driver keeps no shader cache this run"));
    const std::lock_guard hold(turnedOffLock);
    turnedOff = decision->folder;
}

std::optional<std::filesystem::path> fullDiskFolder()
{
    const std::lock_guard hold(turnedOffLock);
    return turnedOff;
}

} // namespace halcyonite::platform::DriverShaderCache
