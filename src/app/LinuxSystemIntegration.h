#pragma once
// The application lifecycle's effects on a Linux desktop session:
//   typeface        the book face, registered from the copy built into the
//                   program only when fontconfig does not have it installed
//   taskbar         the main window's taskbar button (EWMH skip-taskbar)
//   icon style      every window's icon (_NET_WM_ICON, which taskbars and
//                   window switchers show) from the style's tile
//   launch at login an XDG autostart entry

#include "app/SystemIntegration.h"
#include "ui/controls/AppIconImage.h"

#include <QString>

namespace halcyonite {

// What registering a typeface did.
enum class FontRegistration { alreadyInstalled, registered, unavailable };

// Registers the font file `file` for this process, unless fontconfig already
// has `family` installed (the system's copy wins, and Qt then never holds a
// second face of the same name).
FontRegistration registerFontFile(const QString& family, const QString& file);

// The window icon in the style's look: its tile, else the plain application
// icon; left as it is when neither can be drawn.
void applyTaskbarIconStyle(TaskbarIconStyle style, const ui::AppIconArtwork& artwork = {});

class LinuxSystemIntegration : public SystemIntegration {
public:
    static constexpr const char* bundledFontFamily = "Goudy Bookletter 1911";
    static constexpr const char* bundledFont = ":/fonts/GoudyBookletter1911-Regular.otf";

    explicit LinuxSystemIntegration(ui::AppIconArtwork artwork = {}) : artwork_(std::move(artwork)) {}

    void registerBundledFonts() override;
    bool showsInTaskbar() const override { return showsInTaskbar_; }
    void setShowsInTaskbar(bool shown) override;
    void applyTaskbarIconStyle(TaskbarIconStyle style) override;
    void syncLaunchAtLogin(bool enabled) override;

private:
    ui::AppIconArtwork artwork_;
    // A new process has its windows in the taskbar.
    bool showsInTaskbar_ = true;
};

} // namespace halcyonite
