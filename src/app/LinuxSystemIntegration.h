#pragma once
// The application delegate's effects on a Linux desktop session:
//   typeface        the font shipped in the resources, for this process
//   taskbar         the main window's taskbar button (EWMH skip-taskbar)
//   icon style      the window icon from the style's artwork
//   launch at login an XDG autostart entry

#include "app/SystemIntegration.h"

namespace halcyonite {

class LinuxSystemIntegration : public SystemIntegration {
public:
    static constexpr const char* bundledFont = ":/fonts/GoudyBookletter1911-Regular.ttf";

    void registerBundledFonts() override;
    bool showsInTaskbar() const override { return showsInTaskbar_; }
    void setShowsInTaskbar(bool shown) override;
    void applyDockIconStyle(AppDockIconStyle style) override;
    void syncLaunchAtLogin(bool enabled) override;

private:
    // A new process has its windows in the taskbar.
    bool showsInTaskbar_ = true;
};

} // namespace halcyonite
