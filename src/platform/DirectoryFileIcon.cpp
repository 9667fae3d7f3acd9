#include "platform/DirectoryFileIcon.h"

#include <vector>

namespace halcyonite::platform {

namespace {

constexpr std::string_view groupHeader = "[Desktop Entry]";

// Lines with their line breaks, so joining them gives the input back.
std::vector<std::string_view> splitLines(std::string_view content)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        end = end == std::string_view::npos ? content.size() : end + 1;
        lines.push_back(content.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string_view trimmed(std::string_view line)
{
    const auto first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = line.find_last_not_of(" \t\r\n");
    return line.substr(first, last - first + 1);
}

bool isHeader(std::string_view line)
{
    const auto text = trimmed(line);
    return text.size() >= 2 && text.front() == '[' && text.back() == ']';
}

// The value when the line is "Icon=…" (spaces around the key allowed).
std::optional<std::string_view> iconValue(std::string_view line)
{
    const auto text = trimmed(line);
    if (text.empty() || text.front() == '#')
        return std::nullopt;
    const auto equals = text.find('=');
    if (equals == std::string_view::npos || trimmed(text.substr(0, equals)) != "Icon")
        return std::nullopt;
    return trimmed(text.substr(equals + 1));
}

std::string unescape(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            out += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

std::string escape(std::string_view value)
{
    std::string out;
    for (char c : value)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

struct Group {
    std::size_t header = 0; // index of the header line
    std::size_t end = 0;    // index after its last line
    std::optional<std::size_t> iconLine;
};

std::optional<Group> findGroup(const std::vector<std::string_view>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (trimmed(lines[i]) != groupHeader)
            continue;
        Group group{i, lines.size(), std::nullopt};
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            if (isHeader(lines[j])) {
                group.end = j;
                break;
            }
            if (!group.iconLine && iconValue(lines[j]))
                group.iconLine = j;
        }
        return group;
    }
    return std::nullopt;
}

std::string join(const std::vector<std::string_view>& lines)
{
    std::string out;
    for (auto line : lines)
        out += line;
    return out;
}

// The line break a line ends with ("\r\n", "\n" or none).
std::string_view lineBreak(std::string_view line)
{
    if (line.ends_with("\r\n"))
        return "\r\n";
    if (line.ends_with('\n'))
        return "\n";
    return {};
}

} // namespace

std::optional<std::string> DirectoryFileIcon::icon(std::string_view content)
{
    const auto lines = splitLines(content);
    const auto group = findGroup(lines);
    if (!group || !group->iconLine)
        return std::nullopt;
    return unescape(*iconValue(lines[*group->iconLine]));
}

std::string DirectoryFileIcon::setIcon(std::string_view content, std::string_view value)
{
    auto lines = splitLines(content);
    const std::string iconLine = "Icon=" + escape(value);
    if (const auto group = findGroup(lines)) {
        std::string out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (group->iconLine && i == *group->iconLine) {
                // Keep the line's own break, or none when it ended the file.
                out += iconLine;
                out += lineBreak(lines[i]);
                continue;
            }
            out += lines[i];
            if (!group->iconLine && i == group->header) {
                // A header that ends the file without a break gets one, and
                // the Icon line none, as removeIcon expects.
                if (lineBreak(lines[i]).empty())
                    out += "\n" + iconLine;
                else
                    out += iconLine + "\n";
            }
        }
        return out;
    }
    const std::string block = std::string(groupHeader) + "\n" + iconLine + "\n";
    // Before the first group, so keys outside any group stay outside it.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (isHeader(lines[i])) {
            std::vector<std::string_view> before(lines.begin(), lines.begin() + static_cast<long>(i));
            std::vector<std::string_view> after(lines.begin() + static_cast<long>(i), lines.end());
            return join(before) + std::string(addedMarker) + "\n" + block + join(after);
        }
    }
    if (!content.empty() && content.back() != '\n')
        return std::string(content) + "\n" + std::string(addedAfterBreakMarker) + "\n" + block;
    return std::string(content) + std::string(addedMarker) + "\n" + block;
}

std::string DirectoryFileIcon::removeIcon(std::string_view content,
                                          const std::function<bool(const std::string&)>& owned)
{
    auto lines = splitLines(content);
    const auto group = findGroup(lines);
    if (!group || !group->iconLine || !owned(unescape(*iconValue(lines[*group->iconLine]))))
        return std::string(content);

    const bool groupEmptied = group->end - group->header == 2;
    const bool hasMarker = group->header > 0
        && (trimmed(lines[group->header - 1]) == addedMarker
            || trimmed(lines[group->header - 1]) == addedAfterBreakMarker);
    if (!groupEmptied || !hasMarker) {
        // The Icon line goes. An Icon line right after the header that ends
        // the file without a break is one setIcon added to a header that
        // ended the file: the header's break goes with it (only the "\n";
        // a "\r" before it was the file's own). No other line changes.
        const std::size_t index = *group->iconLine;
        const bool afterHeaderAtEnd =
            index == group->header + 1 && index + 1 == lines.size() && lineBreak(lines[index]).empty();
        lines.erase(lines.begin() + static_cast<long>(index));
        std::string out = join(lines);
        if (afterHeaderAtEnd && out.ends_with('\n'))
            out.pop_back();
        return out;
    }
    const bool addedBreak = trimmed(lines[group->header - 1]) == addedAfterBreakMarker;
    std::vector<std::string_view> kept(lines.begin(), lines.begin() + static_cast<long>(group->header - 1));
    kept.insert(kept.end(), lines.begin() + static_cast<long>(group->end), lines.end());
    std::string out = join(kept);
    if (addedBreak && group->end == lines.size() && !out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

bool DirectoryFileIcon::isEmpty(std::string_view content)
{
    return trimmed(content).empty();
}

} // namespace halcyonite::platform
