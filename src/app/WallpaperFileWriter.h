#pragma once
// The plain black picture the onboarding guide sets as the desktop's own:
// 1920 × 1080, opaque black, PNG, at "Halcyonite/Onboarding/
// black-wallpaper.png" in the data folder (or straight in the temporary
// folder when there is none), written atomically so a second run replaces
// the file.

#include "platform/Expected.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace halcyonite {

class WallpaperFileWriter {
public:
    // The folder Halcyonite's folder goes into ($XDG_DATA_HOME); none when
    // there is no such folder.
    using BaseDirectoryProvider = std::function<std::optional<std::filesystem::path>()>;

    // The error when the picture cannot be made; the code is this error's
    // own among the application's errors.
    static constexpr int generationErrorCode = -43;
    static constexpr const char* generationErrorText = "Failed to generate wallpaper image";

    explicit WallpaperFileWriter(BaseDirectoryProvider baseDirectory = dataHome);

    // The written file, or why not.
    platform::Expected<std::filesystem::path> writeBlackWallpaper() const;

    static std::optional<std::filesystem::path> dataHome();

private:
    BaseDirectoryProvider baseDirectory_;
};

} // namespace halcyonite
