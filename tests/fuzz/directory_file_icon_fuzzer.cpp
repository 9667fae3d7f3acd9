// The .directory editor on any text: setting then removing our icon gives
// the text back when it held no Icon line, and no line of the input is ever
// dropped by either step (only the group's own Icon line may change).

#include "platform/DirectoryFileIcon.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using halcyonite::platform::DirectoryFileIcon;

std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);
        out.push_back(line);
        start = end;
    }
    return out;
}

bool isIconLine(std::string_view line)
{
    // The editor's own idea of blanks around a key: spaces, tabs, "\r".
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '#')
        return false;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    std::string_view key = line.substr(first, equals - first);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t' || key.back() == '\r'))
        key.remove_suffix(1);
    return key == "Icon";
}

// Every line of `input` but Icon lines appears in `output`, in order.
bool keepsLines(std::string_view input, std::string_view output)
{
    const auto want = lines(input);
    const auto have = lines(output);
    std::size_t j = 0;
    for (auto line : want) {
        if (isIconLine(line))
            continue;
        while (j < have.size() && have[j] != line)
            ++j;
        if (j == have.size())
            return false;
        ++j;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Our own marker in the input is a group we added: its removal is ours.
    if (input.find(DirectoryFileIcon::addedMarker) != std::string_view::npos)
        return 0;
    const std::string value = "/home/u/.local/share/Halcyonite/AppliedFolderIcons/a.png";
    auto owned = [](const std::string& v) { return v.starts_with("/home/u/.local/share/Halcyonite/"); };

    const std::string set = DirectoryFileIcon::setIcon(input, value);
    if (DirectoryFileIcon::icon(set) != value)
        std::abort();
    if (!keepsLines(input, set))
        std::abort();
    const std::string removed = DirectoryFileIcon::removeIcon(set, owned);
    if (!keepsLines(input, removed))
        std::abort();
    if (!DirectoryFileIcon::icon(input) && removed != input)
        std::abort();
    return 0;
}
