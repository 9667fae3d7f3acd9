/*
 * Turns the program's arguments into a CommandLine that says what to do, and works out whether
 * there is a display to draw on. Parsing goes left to right and stops at the first argument it
 * cannot accept, returning a refusal with the reason. The platform and display values it picks out
 * of Qt's options are what missingDisplay() later consults, together with the environment.
 */
#include "app/CommandLine.h"

#include "platform/ServiceAddressOption.h"

#include <cstdlib>
#include <filesystem>

namespace halcyonite {

namespace {

using AddressOption = platform::ServiceAddressOption;

// Qt's own options, as QGuiApplication, QApplication and the X11 platform
// read them (with one dash or two). Those with `equals` also take
// "-name=value".
struct QtOption {
    std::string_view name;
    bool takesValue;
    bool equals;
};

// Names are compared whole, so "stylesheet" is not mistaken for "style". An entry that takes no
// value, such as "qmljsdebugger", leaves the next argument alone.
constexpr QtOption qtOptions[] = {
    {"platform", true, false},
    {"platformpluginpath", true, false},
    {"platformtheme", true, false},
    {"plugin", true, false},
    {"display", true, false},
    {"geometry", true, false},
    {"name", true, false},
    {"session", true, false},
    {"qwindowgeometry", true, false},
    {"qwindowicon", true, false},
    {"qwindowtitle", true, false},
    {"style", true, true},
    {"stylesheet", true, true},
    {"qmljsdebugger", false, true},
    {"reverse", false, false},
    {"widgetcount", false, false},
};

bool startsWith(std::string_view text, std::string_view prefix)
{
    // substr() shortens its count to what is there, so a text shorter than the prefix simply
    // compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

CommandLine refused(std::string why)
{
    CommandLine line;
    line.action = CommandLine::Action::refuse;
    line.refusal = std::move(why);
    return line;
}

} // namespace

CommandLine CommandLine::parse(int argc, char** argv)
{
    std::vector<std::string> arguments;
    // Starts at 1 to skip the program's own name.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return parse(arguments);
}

CommandLine CommandLine::parse(const std::vector<std::string>& arguments)
{
    CommandLine line;
    bool help = false;
    bool version = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // Only noted here: the remaining arguments are still checked, so a bad one after
            // "--help" is refused.
            help = true;
            continue;
        }
        if (argument == "--version" || argument == "-v") {
            version = true;
            continue;
        }

        bool known = false;
        for (const AddressOption& option : AddressOption::all()) {
            const std::string flag = "--" + std::string(option.name);
            if (argument != flag && !startsWith(argument, flag + "="))
                continue;
            known = true;
            std::string address;
            // Only the bare flag or "flag=" gets this far, so a longer argument has an address
            // after the equals sign, possibly an empty one.
            if (argument.size() > flag.size()) {
                address = argument.substr(flag.size() + 1);
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken as it stands, even when it begins with a dash, and
                // the increment keeps the outer loop from reading it again.
                address = arguments[++i];
            } else {
                return refused(flag + " needs an address (\"\" for none)");
            }
            // Given twice, the last one counts.
            std::erase_if(line.addresses, [&](const AddressChange& change) { return change.key == option.key; });
            line.addresses.push_back({std::string(option.name), option.key, address});
        }
        if (known)
            continue;

        // Qt's options pass with one dash or two.
        std::string_view bare = argument;
        // Drops one of two dashes, and the next step drops the other: "--platform" and "-platform"
        // both end up as "platform". A lone "-" becomes empty, matches nothing and is refused as
        // unknown.
        if (startsWith(bare, "--"))
            bare.remove_prefix(1);
        if (startsWith(bare, "-")) {
            bare.remove_prefix(1);
            for (const QtOption& option : qtOptions) {
                if (option.equals && startsWith(bare, std::string(option.name) + "=")) {
                    known = true;
                    break;
                }
                if (bare != option.name)
                    continue;
                known = true;
                if (!option.takesValue)
                    break;
                if (i + 1 >= arguments.size())
                    return refused(argument + " needs a value");
                const std::string& value = arguments[++i];
                // These two are kept because missingDisplay() needs them; other values are only
                // stepped over. Given twice, the last one counts.
                if (option.name == "platform")
                    line.platform = value;
                else if (option.name == "display")
                    line.display = value;
                break;
            }
            if (!known)
                return refused("unknown option " + argument);
            continue;
        }
        return refused("unexpected argument \"" + argument + "\"");
    }
    // Help wins over version, and both win over address changes. With none of them the action
    // keeps its default.
    if (help)
        line.action = Action::help;
    else if (version)
        line.action = Action::version;
    else if (!line.addresses.empty())
        line.action = Action::setAddresses;
    return line;
}

std::string CommandLine::usage()
{
    std::string text = "Usage: halcyonite [option]\n"
                       "Starts the live wallpaper, or brings the running one's window up.\n"
                       "  -h, --help                    print this help, then exit\n"
                       "  -v, --version                 print the version, then exit\n";
    for (const AddressOption& option : AddressOption::all()) {
        std::string flag = "  --" + std::string(option.name) + " <address>";
        // Pads the flag to 32 columns so that the help texts line up with the two options above; a
        // longer flag would be cut off.
        flag.resize(32, ' ');
        text += flag + std::string(option.help) + "\n";
    }
    text += "  Qt's own options are passed on to Qt:";
    for (const QtOption& option : qtOptions)
        text += " -" + std::string(option.name);
    text += "\n";
    return text;
}

std::optional<std::string> CommandLine::processEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // A variable that is set but empty gives an empty string, while an unset one gives nothing.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> CommandLine::missingDisplay(const Environment& environment) const
{
    // The command line's platform takes precedence over the environment's.
    const std::string platforms = platform ? *platform : environment("QT_QPA_PLATFORM").value_or("");
    // Qt tries each of a list ("wayland;xcb") in turn; the default is X11 or
    // Wayland. A platform that draws without a display (offscreen, minimal,
    // eglfs, vnc…) may be anywhere in the list: then Qt decides.
    std::size_t from = 0;
    // Runs at least once, so an empty list yields one empty name, which counts as needing a
    // display. For "wayland;offscreen" the first pass moves on to position 8, and the second finds
    // "offscreen" and returns.
    do {
        const std::size_t end = platforms.find(';', from);
        std::string name = platforms.substr(from, end == std::string::npos ? std::string::npos : end - from);
        // Cuts off a platform's own parameters, which follow a colon; without a colon the name
        // stays whole.
        name = name.substr(0, name.find(':'));
        if (!name.empty() && name != "xcb" && !startsWith(name, "wayland"))
            return std::nullopt;
        from = end == std::string::npos ? end : end + 1;
    } while (from != std::string::npos);

    // A variable set to nothing counts as not set.
    auto named = [&](const char* variable) { return !environment(variable).value_or("").empty(); };
    if ((display && !display->empty()) || named("DISPLAY") || named("WAYLAND_DISPLAY") || named("WAYLAND_SOCKET"))
        return std::nullopt;
    // Without WAYLAND_DISPLAY a Wayland client still tries "wayland-0".
    if (const auto runtime = environment("XDG_RUNTIME_DIR"); runtime && !runtime->empty()) {
        // With an error code, exists() does not throw; a path that cannot be examined counts as
        // absent.
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::path(*runtime) / "wayland-0", error))
            return std::nullopt;
    }
    return "Halcyonite needs a display to draw on, and none is set (neither DISPLAY nor WAYLAND_DISPLAY). "
           "Start it in a desktop session.";
}

} // namespace halcyonite
