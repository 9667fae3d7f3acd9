#pragma once
// Whether the application has a presence in the desktop's taskbar: `regular`
// gives the main window a taskbar button, `accessory` keeps it out (the
// application is then reached through its tray icon).

namespace halcyonite {

enum class ActivationPolicy { regular, accessory };

} // namespace halcyonite
