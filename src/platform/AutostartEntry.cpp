/*
 * Writes, reads back and removes the one desktop entry that starts a program at login. The object
 * holds just the program's path and the folder, so each call looks at the disk afresh. status()
 * recognises an entry by comparing its lines with the execLine() that registerItem() writes
 * through entryText(), so a change to the quoting makes entries written earlier read as another
 * program's.
 */
#include "platform/AutostartEntry.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace halcyonite::platform {

namespace {

// One argument of an Exec line: quoted, with the characters the quoting
// reserves escaped, then the value-level escapes applied on top (the reader
// undoes them in the opposite order), and "%" doubled so it is never a field
// code.
std::string execArgument(const std::string& text)
{
    // For the path /a$b the first pass gives "/a\$b" and the second doubles the backslash, so the
    // file holds "/a\\$b". A backslash in the path ends up as four.
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '%')
            value += "%%";
        else
            value += c;
    }
    return value;
}

bool hasControlCharacter(const std::string& text)
{
    // Unsigned, because as a signed char the UTF-8 bytes from 0x80 up would be negative and count
    // as below 0x20.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

std::string trimmed(const std::string& line)
{
    // Stripping the carriage return lets lines ended by CRLF compare equal too.
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

} // namespace

AutostartEntry::AutostartEntry(std::filesystem::path program, std::filesystem::path autostartFolder)
    : program_(std::move(program)), folder_(std::move(autostartFolder))
{}

AutostartEntry AutostartEntry::mainApplication()
{
    std::error_code error;
    // If the link cannot be read, the bare name is used, which the desktop looks up in PATH.
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return AutostartEntry(error ? std::filesystem::path("halcyonite") : program, autostartFolder());
}

std::filesystem::path AutostartEntry::autostartFolder()
{
    // An unset, empty or relative value falls through to the default, as the XDG rules accept
    // absolute paths alone.
    if (const char* value = std::getenv("XDG_CONFIG_HOME"); value && value[0] == '/')
        return std::filesystem::path(value) / "autostart";
    return Paths::home() / ".config" / "autostart";
}

std::string AutostartEntry::execLine() const
{
    return "Exec=" + execArgument(program_.string());
}

std::string AutostartEntry::entryText() const
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Halcyonite\n"
           "Comment=Live desktop wallpaper\n"
        + execLine()
        + "\n"
          "Terminal=false\n"
          "X-GNOME-Autostart-enabled=true\n";
}

AutostartEntry::Status AutostartEntry::status() const
{
    std::ifstream file(entryPath());
    if (!file)
        return Status::notRegistered;
    bool inMainGroup = false;
    bool startsThisProgram = false;
    std::string line;
    while (std::getline(file, line)) {
        line = trimmed(line);
        if (!line.empty() && line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        // Returns at once, whatever the Exec line says, while a matching Exec line is just
        // remembered, since a key that switches the entry off may still follow it.
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return Status::disabledByUser;
        if (line == execLine())
            startsThisProgram = true;
    }
    return startsThisProgram ? Status::enabled : Status::otherProgram;
}

platform::Status AutostartEntry::registerItem()
{
    // A line break in the program's path would end the Exec line and let
    // the rest of the path be read as further keys.
    if (hasControlCharacter(program_.string()))
        return platform::Status::failure("the program's path holds a control character: " + program_.string());
    std::error_code error;
    // The atomic write needs an existing folder; one that is already there is no error.
    std::filesystem::create_directories(folder_, error);
    if (error)
        return platform::Status::failure("cannot create " + folder_.string() + ": " + error.message());
    const std::string text = entryText();
    return writeFileAtomically(entryPath(), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

platform::Status AutostartEntry::unregisterItem()
{
    std::error_code error;
    // For a missing file remove() returns false and leaves the error clear, so this ends in
    // success.
    std::filesystem::remove(entryPath(), error);
    if (error)
        return platform::Status::failure("cannot remove " + entryPath().string() + ": " + error.message());
    return {};
}

} // namespace halcyonite::platform
