#pragma once
// The desktop picture of an X session without a desktop that keeps its own
// (a bare window manager): the root window's background on each X screen,
// published in _XROOTPMAP_ID and ESETROOT_PMAP_ID as other root-setting
// programs do, so compositors and terminals that read it see it too.
//
// The background pixmap must outlive this process: it is made on a
// connection of its own that closes keeping its resources, and the pixmap a
// root setter left before is released when ours replaces it.

#include "platform/DesktopWallpaperClient.h"

#include <string>

namespace halcyonite::platform {

class XRootWallpaperClient : public DesktopWallpaperClient {
public:
    // On displayName, or on $DISPLAY.
    explicit XRootWallpaperClient(std::string displayName = {});

    // The X screen numbers ("0", "1"...).
    Expected<QStringList> screens() override;
    std::optional<Options> desktopImageOptions(const QString& screen) override;
    // The picture is stretched over the screen's whole root.
    Status setDesktopImage(const QString& imagePath, const QString& screen, const Options& options) override;

private:
    std::string displayName_;
};

} // namespace halcyonite::platform
