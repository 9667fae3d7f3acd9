#pragma once
// The GL driver's shader cache on a disk with no room left. Mesa keeps the
// index of its on-disk cache (65,536 keys of 20 bytes: 1.3 MB) as a file it
// maps into memory and writes through the mapping; where the disk has no
// room for a page of it, that write is not an error but a SIGBUS, and the
// render thread dies with the whole program. So before the driver loads,
// the free space of the disk the cache lives on is read, and below the
// margin the cache is switched off for this run (MESA_SHADER_CACHE_DISABLE):
// shaders are then compiled at every start, which is all the cache saves.
//
// The margin holds the index whole (its pages are taken one by one as
// shaders are added, so a run that starts with room for a few may fault
// later), the compiled shaders beside it (a first start on one theme wrote
// 48 files, 0.5 MB, under llvmpipe; each theme chosen adds its own), and
// room for the other programs writing to the same disk meanwhile: 8 MiB,
// six times the index. A disk that full fails other writes too, and the
// settings notice says so once.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace halcyonite::platform::DriverShaderCache {

inline constexpr std::uint64_t freeSpaceMargin = std::uint64_t(8) << 20;

// The environment as the driver reads it.
struct Environment {
    // A variable's value; nothing when unset.
    std::function<std::optional<std::string>(const char*)> variable;
    // The home folder of the user in the password database: the driver's
    // last choice, which it takes instead of $HOME.
    std::filesystem::path accountHome;

    static Environment current();
};

// The free space, in bytes, for an unprivileged writer on the disk that
// holds `folder` (or its nearest existing parent); nothing when unknown.
using FreeSpace = std::function<std::optional<std::uint64_t>(const std::filesystem::path&)>;
std::optional<std::uint64_t> freeSpaceOf(const std::filesystem::path& folder);

struct Decision {
    std::filesystem::path folder; // where the cache would be kept
    bool switchOff = false;
};

// Where the driver keeps its cache (MESA_SHADER_CACHE_DIR, then the older
// MESA_GLSL_CACHE_DIR, then XDG_CACHE_HOME, then the account's ~/.cache, each
// with "mesa_shader_cache" under it) and whether its disk is too full for
// it. Nothing when the cache is off already or has no folder.
std::optional<Decision> decide(const Environment& environment, const FreeSpace& freeSpace);

// Called once, before the first GL context: decides on the process's own
// environment and disk and, when the disk is too full, switches the cache
// off and says so in the log.
void keepOffAFullDisk(const Environment& environment = Environment::current(),
                      const FreeSpace& freeSpace = freeSpaceOf);

// The cache folder whose disk was found full, when this run switched the
// cache off (for the main window's notice).
std::optional<std::filesystem::path> fullDiskFolder();

} // namespace halcyonite::platform::DriverShaderCache
