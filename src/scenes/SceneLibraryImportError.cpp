#include "scenes/SceneLibraryImportError.h"

#include "scenes/ImportedSceneCheck.h"

namespace halcyonite {

namespace {

// A theme's raw value is a short word; a file's may be anything, and is
// shown only as far as that.
constexpr std::size_t longestThemeShown = 40;

std::string shownTheme(const std::string& theme)
{
    const auto cut = ImportedSceneCheck::firstUnits(theme, longestThemeShown);
    return cut ? *cut + "\u2026" : theme;
}

} // namespace

SceneLibraryImportError SceneLibraryImportError::invalidFileContent(std::string fileName)
{
    return {Kind::invalidFileContent, std::move(fileName), 0, {}};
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
    case Kind::invalidFileContent: return quoted + " is not a valid Halcyonite .hyx scene file.";
    case Kind::unsupportedVersion:
        return quoted + " uses unsupported scene file version " + std::to_string(version) + ".";
    case Kind::unknownTheme:
        return quoted + " is a scene of the theme \"" + shownTheme(theme) + "\", which this version does not know.";
    }
    return quoted;
}

} // namespace halcyonite
