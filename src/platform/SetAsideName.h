#pragma once
// Where an unreadable file's bytes are kept before anything replaces them:
// "<name>.unreadable-<yyyyMMdd-HHmmss UTC>" beside it, then "-2", "-3", ...
// when that name is taken (by anything, a dangling link included), with an
// optional suffix after the number ("...-2.json"). A time that is not finite
// counts as the epoch, so a name is always made.

#include "platform/Expected.h"

#include <filesystem>
#include <string_view>

namespace halcyonite::platform {

// unixSeconds: seconds since 1970 UTC.
std::filesystem::path setAsideName(const std::filesystem::path& file, double unixSeconds, std::string_view suffix = {});
// The same at the current time.
std::filesystem::path setAsideName(const std::filesystem::path& file, std::string_view suffix = {});

// Moves the file (whatever it is) to setAsideName(file, unixSeconds); gives
// where it went, or why it could not be moved (then it stays as it was).
Expected<std::filesystem::path> setFileAside(const std::filesystem::path& file, double unixSeconds);

} // namespace halcyonite::platform
