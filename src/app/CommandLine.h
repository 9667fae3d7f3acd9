#pragma once
// What the command line asks of Halcyonite, read before anything of the
// window system is made, so that asking for help, the version or a service
// address needs no display, and a mistyped option starts nothing:
//
//     halcyonite                         start (or bring the running one up)
//     halcyonite --help | -h             the usage, exit 0
//     halcyonite --version | -v          the version, exit 0
//     halcyonite --download-server URL   store an address, exit
//     halcyonite --frobnicate            refused, naming it, with the usage
//
// Qt's own options (-platform, -display, -session, -style…) are let through
// to Qt as before: a session manager restarts the program with -session, and
// a person may choose the window system with -platform. The platform and
// display they name are kept for the display check.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halcyonite {

struct CommandLine {
    enum class Action { start, help, version, setAddresses, refuse };

    // One service address to store: the settings key and the text given
    // ("" takes the address away).
    struct AddressChange {
        std::string option; // "download-server"
        std::string_view key;
        std::string address;
    };

    Action action = Action::start;
    std::vector<AddressChange> addresses;
    // Why the command line was refused, naming the argument.
    std::string refusal;
    // Qt's -platform and -display, when given.
    std::optional<std::string> platform;
    std::optional<std::string> display;

    // The arguments after the program's name. Help comes before the
    // version, and both before storing an address.
    static CommandLine parse(const std::vector<std::string>& arguments);
    static CommandLine parse(int argc, char** argv);

    // Every option, one line each.
    static std::string usage();

    // Reads an environment variable; nothing when unset.
    using Environment = std::function<std::optional<std::string>(const char*)>;
    static std::optional<std::string> processEnvironment(const char* name);

    // Why a start could show nothing, when the window system it would use
    // (the -platform option, else QT_QPA_PLATFORM, else X11 or Wayland) needs
    // a display and none is named (-display, DISPLAY, WAYLAND_DISPLAY, or a
    // Wayland socket where the runtime folder keeps its default). Nothing
    // when one may be there, or the platform needs none (offscreen, …).
    std::optional<std::string> missingDisplay(const Environment& environment = processEnvironment) const;
};

} // namespace halcyonite
