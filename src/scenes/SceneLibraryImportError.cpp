#include "scenes/SceneLibraryImportError.h"

namespace halcyonite {

SceneLibraryImportError SceneLibraryImportError::invalidFileContent(std::string fileName)
{
    return {Kind::invalidFileContent, std::move(fileName), 0};
}

SceneLibraryImportError SceneLibraryImportError::unsupportedVersion(std::string fileName, std::int64_t version)
{
    return {Kind::unsupportedVersion, std::move(fileName), version};
}

std::string SceneLibraryImportError::description() const
{
    const std::string quoted = "\"" + fileName + "\"";
    switch (kind) {
    case Kind::invalidFileContent: return quoted + " is not a valid Halcyonite .hyx scene file.";
    case Kind::unsupportedVersion:
        return quoted + " uses unsupported scene file version " + std::to_string(version) + ".";
    }
    return quoted;
}

} // namespace halcyonite
