#include "scenes/SceneLibraryImportError.h"

#include "scenes/ImportedSceneCheck.h"

#include <optional>
#include <string_view>

namespace halcyonite {

namespace {

// A theme's raw value is a short word; a file's may be anything, and is
// shown only as far as that.
constexpr std::size_t longestThemeShown = 40;
// A reason names fields by their keys, which come from the file too.
constexpr std::size_t longestReasonShown = 200;

std::string shownCut(const std::string& text, std::size_t units)
{
    const auto cut = ImportedSceneCheck::firstUnits(text, units);
    return cut ? *cut + "\u2026" : text;
}

std::string shownTheme(const std::string& theme)
{
    return shownCut(theme, longestThemeShown);
}

std::string withArticle(const std::string& type)
{
    if (type.empty() || type == "data")
        return type;
    return (std::string_view("aeiou").find(type.front()) != std::string_view::npos ? "an " : "a ") + type;
}

std::string field(const std::string& path)
{
    return path == "the root" ? std::string("the file") : "the field \"" + path + "\"";
}

// A field reader's "<path>: expected <type>, found <type>", "<path>: the
// required key \"<key>\" is missing" or "<path>: \"<text>\" is not a UUID"
// as words; none for anything else.
std::optional<std::string> fieldReason(const std::string& reason)
{
    const auto colon = reason.find(": ");
    if (colon == std::string::npos)
        return std::nullopt;
    const std::string path = reason.substr(0, colon);
    const std::string rest = reason.substr(colon + 2);
    if (rest.starts_with("expected ")) {
        const auto found = rest.find(", found ");
        if (found == std::string::npos)
            return std::nullopt;
        return field(path) + " holds " + withArticle(rest.substr(found + 8)) + " where "
            + rest.substr(9, found - 9) + " belongs";
    }
    constexpr std::string_view requiredKey = "the required key \"";
    if (rest.starts_with(requiredKey) && rest.ends_with("\" is missing")) {
        const std::string key = rest.substr(requiredKey.size(), rest.size() - requiredKey.size() - 12);
        return "the field \"" + (path == "the root" ? key : path + "." + key) + "\" is missing";
    }
    // The text itself may be anything, of any length: it is not repeated.
    if (rest.ends_with("\" is not a UUID"))
        return field(path) + " is not a UUID";
    return std::nullopt;
}

// The reader's words as a clause that follows the file's name: the person
// chose a scene file and hears what is wrong with it, not which parser
// looked.
std::string shownReason(std::string reason)
{
    constexpr std::string_view binary = "binary property list: ";
    if (reason.starts_with(binary))
        return "its binary property list is damaged (" + reason.substr(binary.size()) + ")";
    for (std::string_view layer : {"XML property list: ", "property list: "})
        if (reason.starts_with(layer)) {
            reason.erase(0, layer.size());
            break;
        }
    while (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    if (reason == "the input is empty")
        return "the file is empty";
    if (reason == "not a property list")
        return "it is not a property list";
    if (reason == "malformed")
        return "its XML is malformed";
    if (reason.starts_with("nested deeper than "))
        return "it is " + reason;
    if (reason == "document types that declare their own entities are not supported")
        return "it declares entities of its own, which a scene file may not";
    if (reason.ends_with(" holds a NUL character"))
        return "a text in it holds a NUL character, which the library cannot keep";
    if (auto words = fieldReason(reason))
        return *words;
    return reason;
}

} // namespace

SceneLibraryImportError SceneLibraryImportError::invalidFileContent(std::string fileName, std::string reason)
{
    return {Kind::invalidFileContent, std::move(fileName), 0, {},
            shownCut(shownReason(std::move(reason)), longestReasonShown)};
}

SceneLibraryImportError SceneLibraryImportError::unsupportedVersion(std::string fileName, std::int64_t version)
{
    return {Kind::unsupportedVersion, std::move(fileName), version, {}};
}

SceneLibraryImportError SceneLibraryImportError::unknownTheme(std::string fileName, std::string theme)
{
    return {Kind::unknownTheme, std::move(fileName), 0, std::move(theme)};
}

std::string SceneLibraryImportError::description() const
{
    const std::string quoted = "\"" + fileName + "\"";
    switch (kind) {
    case Kind::invalidFileContent:
        return quoted + " is not a valid Halcyonite .hyx scene file" + (reason.empty() ? "" : ": " + reason) + ".";
    case Kind::unsupportedVersion:
        return quoted + " uses unsupported scene file version " + std::to_string(version) + ".";
    case Kind::unknownTheme:
        return quoted + " is a scene of the theme \"" + shownTheme(theme) + "\", which this version does not know.";
    }
    return quoted;
}

} // namespace halcyonite
