/*
 * Works out the user's data and configuration folders from the environment, falling back to places
 * below the home folder, and creates them on each call. A folder that cannot be created is logged
 * and its path returned all the same, so callers notice only when they use it.
 */
#include "platform/Paths.h"

#include "platform/Log.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace halcyonite::platform {

namespace {

constexpr const char* productFolder = "Halcyonite";

// The XDG rules ignore a variable that is unset, empty or relative.
std::filesystem::path xdgBase(const char* variable, const char* fallbackBelowHome)
{
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return value;
    return Paths::home() / fallbackBelowHome;
}

} // namespace

std::filesystem::path Paths::home()
{
    if (const char* value = std::getenv("HOME"); value && value[0] != '\0')
        return value;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // A user without an entry gives 0 with a null result, so both are checked. pw_dir points into
    // the local buffer; the returned path copies it.
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/";
}

bool Paths::ensureDirectory(const std::filesystem::path& folder)
{
    std::error_code error;
    // Creates missing parents too; an existing folder is no error, and the error_code form reports
    // failures without throwing.
    std::filesystem::create_directories(folder, error);
    if (error) {
        log::error("Halcyonite: cannot create folder " + folder.string() + ": " + error.message());
        return false;
    }
    return true;
}

std::filesystem::path Paths::applicationSupport()
{
    auto folder = xdgBase("XDG_DATA_HOME", ".local/share") / productFolder;
    ensureDirectory(folder);
    return folder;
}

std::filesystem::path Paths::configDirectory()
{
    auto folder = xdgBase("XDG_CONFIG_HOME", ".config") / productFolder;
    ensureDirectory(folder);
    return folder;
}

} // namespace halcyonite::platform
