#pragma once
// What the application lifecycle does to the desktop session it runs in, one
// call per effect, so the start-up order can be watched without a desktop.
// LinuxSystemIntegration is the real one.

#include "settings/AppOptions.h"

namespace halcyonite {

class SystemIntegration {
public:
    virtual ~SystemIntegration() = default;

    // Makes the typeface shipped with the application usable by name in
    // this process; silent when it is missing or unreadable.
    virtual void registerBundledFonts() = 0;

    // Whether the main window has a button in the desktop's taskbar (and
    // its window switcher); without one the application is reached through
    // its tray icon.
    virtual bool showsInTaskbar() const = 0;
    virtual void setShowsInTaskbar(bool shown) = 0;

    // The application icon in the chosen style; left as it is when the
    // artwork is missing.
    virtual void applyTaskbarIconStyle(TaskbarIconStyle style) = 0;

    // Starts the application at login, or stops doing so. A failure is
    // logged; the setting is not changed back.
    virtual void syncLaunchAtLogin(bool enabled) = 0;
};

} // namespace halcyonite
