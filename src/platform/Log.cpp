/*
 * Passes every line to syslog and then to standard error, with write as the single path behind
 * info, error and debug.
 */
#include "platform/Log.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <syslog.h>
#include <unistd.h>

namespace halcyonite::platform::log {

namespace {

// The environment is read once, at the first debug line, so later changes have no effect. A
// variable set to an empty value counts as unset.
bool debugToStandardError()
{
    static const bool enabled = [] {
        const char* value = std::getenv("HALCYONITE_DEBUG");
        return value && value[0] != '\0';
    }();
    return enabled;
}

void write(int priority, std::string_view message)
{
    static std::once_flag opened;
    std::call_once(opened, [] { ::openlog("halcyonite", LOG_PID, LOG_USER); });
    ::syslog(priority, "%.*s", static_cast<int>(message.size()), message.data());
    if (priority == LOG_DEBUG && !debugToStandardError())
        return;

    // One write call a line, so lines from two threads never interleave.
    std::string line(message);
    line.push_back('\n');
    std::size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // If standard error is closed or fails, the rest of the line is dropped without telling
        // the caller; syslog already has it.
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

void info(std::string_view message)
{
    write(LOG_INFO, message);
}
void error(std::string_view message)
{
    write(LOG_ERR, message);
}
void debug(std::string_view message)
{
    write(LOG_DEBUG, message);
}

std::string withProductPrefix(std::string_view message)
{
    return "Halcyonite: " + std::string(message);
}

} // namespace halcyonite::platform::log
