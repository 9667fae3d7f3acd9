#pragma once

// The system log: plain lines to the journal (through syslog, as
// "halcyonite") and to standard error. Safe from any thread; each line is
// written whole. Debug lines reach standard error only when HALCYONITE_DEBUG
// is set.
//
//     log::info(log::withProductPrefix("Frame timer stopped"));

#include <string>
#include <string_view>

namespace halcyonite::platform::log {

void info(std::string_view message);
void error(std::string_view message);
void debug(std::string_view message);

// "Halcyonite: " + message, the form the engine's own lines take.
std::string withProductPrefix(std::string_view message);

} // namespace halcyonite::platform::log
