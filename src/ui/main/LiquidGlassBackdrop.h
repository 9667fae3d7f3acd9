#pragma once
// Gives the liquid glass theme the desktop as its image when the user chose
// none: the main screen's desktop picture when it is a regular picture file and not
// a transparent or solid-colour stand-in picture; otherwise a picture of the
// desktop's solid colour, written for the purpose, with the glass's specular
// and fresnel set to 0 (a flat colour has no highlights to bend).
//
// Every failure (no picture, no colour, the picture cannot be written) ends
// quietly and changes nothing. The three sources are injected: the desktop
// services behind them differ by desktop, and tests use fakes.
//
// Main thread; the file check and the write are small and synchronous.

#include <QColor>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

namespace halcyonite {
class SettingsStore;
}

namespace halcyonite::ui {

class LiquidGlassBackdrop {
public:
    struct Sources {
        // The main screen's desktop picture, or none (no screen, no picture).
        std::function<std::optional<QString>()> desktopPicture;
        // The main screen's solid desktop colour, or none.
        std::function<std::optional<QColor>()> solidColor;
        // Writes a picture of the colour; its path only when it was written.
        std::function<std::optional<QString>(const QColor&)> writeSolidColorPicture;
    };

    LiquidGlassBackdrop(SettingsStore& settings, Sources sources);

    void load();

    // A PNG of the colour, named by the colour so that two colours never
    // share a file ("liquid-glass-solid-color-1a2b3c.png" in `folder`, made
    // when missing, taken as it is when present); none when the folder or
    // the file cannot be written.
    static std::optional<QString> writeSolidColorPicture(const QColor& color, const std::filesystem::path& folder);
    // Paths of pictures that only stand for "no picture".
    static bool isPlaceholderPicture(const QString& path);

private:
    SettingsStore& settings_;
    Sources sources_;
};

} // namespace halcyonite::ui
