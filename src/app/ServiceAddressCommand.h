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
// one runs and asks to quit it first.

#include <filesystem>
#include <optional>
#include <string>

namespace halcyonite {

class ServiceAddressCommand {
public:
    // Whether the arguments ask for this command (then run() handles them,
    // else the application starts as usual).
    static bool requested(int argc, char** argv);

    // Parses, checks and stores; prints what it did (standard output) or
    // why not (standard error). The exit status: 0 done, 1 refused.
    // `settingsFolder` is the folder of the settings file.
    static int run(int argc, char** argv, const std::filesystem::path& settingsFolder);
};

} // namespace halcyonite
