#pragma once
// Setting the two service addresses from a terminal, where a person can:
//
//     halcyonite --download-server https://downloads.example.org
//     halcyonite --feedback-service https://feedback.example.org
//     halcyonite --download-server ""       # none again
//
// The settings file is a binary property list no text editor opens, so the
// program writes it itself: the address is checked as the clients check it
// (https:// with a host), stored under its key ("download_server_base_url",
// "feedback_service_base_url") through the settings file's own atomic
// write, and the process ends without opening a window (no display needed).
// A running Halcyonite reads the addresses when it starts and writes its
// whole settings file back on its next change, so the command refuses while
// one runs and asks to quit it first: it holds the running instance's lock
// (SingleInstance) while it writes, so no start over the same settings
// folder, whatever its environment, runs beside it.
//
// An address is never stored with a user name or password in it: the
// settings file is plain to read, and the clients refuse such an address.

#include "app/CommandLine.h"

#include <filesystem>
#include <vector>

namespace halcyonite {

class ServiceAddressCommand {
public:
    // Checks and stores the addresses the command line gave; prints what it
    // did (standard output) or why not (standard error). The exit status:
    // 0 done, 1 refused. `settingsFolder` is the folder of the settings
    // file.
    static int run(const std::vector<CommandLine::AddressChange>& addresses,
                   const std::filesystem::path& settingsFolder);
};

} // namespace halcyonite
