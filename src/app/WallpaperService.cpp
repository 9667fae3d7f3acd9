/*
 * Puts one picture file on the screens the desktop client lists, handing each screen's current
 * options back with the new picture. The black picture is written to disk before the desktop is
 * asked for anything, so a failed write leaves the desktop untouched. applyBlackWallpaper() is
 * apply() with its outcome turned into a record.
 */
#include "app/WallpaperService.h"

#include "platform/Log.h"

namespace halcyonite {

// The methods use client_ without a null check, so a null argument is replaced here.
WallpaperService::WallpaperService(std::unique_ptr<platform::DesktopWallpaperClient> client,
                                   WallpaperFileWriter fileWriter, QObject* parent)
    : QObject(parent),
      client_(client ? std::move(client) : platform::DesktopWallpaperClient::forThisSession()),
      fileWriter_(std::move(fileWriter))
{}

WallpaperService::~WallpaperService() = default;

platform::Expected<QUrl> WallpaperService::apply()
{
    using Result = platform::Expected<QUrl>;
    const auto file = fileWriter_.writeBlackWallpaper();
    if (!file)
        return Result::failure(file.error());
    const QString path = QString::fromStdString(file->string());
    const auto screens = client_->screens();
    if (!screens)
        return Result::failure(screens.error());
    for (const QString& screen : *screens) {
        // Options that cannot be read do not stop the run: the screen then gets default ones.
        const auto options = client_->desktopImageOptions(screen).value_or(platform::DesktopWallpaperClient::Options{});
        if (const auto set = client_->setDesktopImage(path, screen, options); !set)
            return Result::failure(set.error());
    }
    // An empty screen list skips the loop and also ends here, as a success.
    return QUrl::fromLocalFile(path);
}

int WallpaperService::setPictureOnEveryScreen(const QString& path)
{
    const auto screens = client_->screens();
    if (!screens) {
        platform::log::error("Halcyonite: the desktop's screens cannot be listed: " + screens.error());
        return 0;
    }
    int taken = 0;
    for (const QString& screen : *screens) {
        const auto options = client_->desktopImageOptions(screen).value_or(platform::DesktopWallpaperClient::Options{});
        // A refusal is not logged and shows only in the count: three screens with one refusal
        // return 2.
        if (client_->setDesktopImage(path, screen, options))
            ++taken;
    }
    return taken;
}

BlackWallpaperResult WallpaperService::applyBlackWallpaper()
{
    const auto result = apply();
    if (!result) {
        platform::log::error("Halcyonite: could not set the black desktop picture: " + result.error());
        return {.url = {}, .error = QString::fromStdString(result.error())};
    }
    return {.url = result->toString(), .error = {}};
}

} // namespace halcyonite
