#pragma once
// Why an exchange file could not be imported, when the file itself is at
// fault. Its description is shown to the user as it stands, e.g.
//   "Dawn.hyx" is not a valid Halcyonite .hyx scene file: the file is empty.
//   "Dawn.hyx" uses unsupported scene file version 2.
//   "Dawn.hyx" is a scene of the theme "aurora", which this version does not know.

#include <cstdint>
#include <string>

namespace halcyonite {

struct SceneLibraryImportError {
    enum class Kind { invalidFileContent, unsupportedVersion, unknownTheme };

    Kind kind = Kind::invalidFileContent;
    // The last part of the file's path, extension included.
    std::string fileName;
    // The version found; only for unsupportedVersion.
    std::int64_t version = 0;
    // The theme's raw value as the file has it; only for unknownTheme.
    std::string theme;
    // What is wrong with the content, as the reader said it; only for
    // invalidFileContent, and empty when nothing more is known.
    std::string reason;

    static SceneLibraryImportError invalidFileContent(std::string fileName, std::string reason = {});
    static SceneLibraryImportError unsupportedVersion(std::string fileName, std::int64_t version);
    static SceneLibraryImportError unknownTheme(std::string fileName, std::string theme);

    std::string description() const;

    friend bool operator==(const SceneLibraryImportError&, const SceneLibraryImportError&) = default;
};

} // namespace halcyonite
