#pragma once
// The desktop picture of the GNOME family, Cinnamon and MATE, through
// GSettings: the picture's key (a file URI, or MATE's plain path) is
// written; its options key is read and left as it is. GNOME keeps a second
// picture for its dark style, which is set too, and read while the desktop's
// colour scheme prefers dark.

#include "platform/DesktopWallpaperClient.h"

#include <vector>

namespace halcyonite::platform {

class GSettingsWallpaperClient : public DesktopWallpaperClient {
public:
    struct Schema {
        const char* id;
        // Keys taking a file URI, or (uriKeys empty) the plain path key.
        std::vector<const char*> uriKeys;
        const char* pathKey;
        const char* optionsKey;
        // The picture shown while the desktop's colour scheme prefers dark
        // (GNOME's interface setting), when the desktop keeps one.
        const char* darkUriKey = nullptr;
    };
    static const Schema gnome;
    static const Schema cinnamon;
    static const Schema mate;

    explicit GSettingsWallpaperClient(Schema schema);

    // One picture for every monitor.
    static constexpr const char* allScreens = "all";

    Expected<QStringList> screens() override;
    std::optional<Options> desktopImageOptions(const QString& screen) override;
    Status setDesktopImage(const QString& imagePath, const QString& screen, const Options& options) override;
    // "primary-color" while the options are 'none' or the picture names no
    // readable file.
    std::optional<QColor> solidColor(const QString& screen) override;
    // The picture key's file (the dark one under a dark colour scheme);
    // none while the options are 'none' or the key names no local file.
    std::optional<QString> desktopPicture(const QString& screen) override;

private:
    Schema schema_;
};

} // namespace halcyonite::platform
