import QtQuick
import Halcyonite.Controls

// What lies behind the whole main window. `colorScheme` "" follows the
// window's appearance; "light" or "dark" force one. The desktop shows through
// blurred only where a compositing manager draws the window with an alpha
// channel and blurs behind it (see platform::BehindWindowBlur); elsewhere
// this is an opaque fill of the appearance's window colour.
Rectangle {
    id: root

    property string colorScheme
    // Whether the window behind is see-through and blurred by the desktop.
    property bool blurBehind: false
    readonly property bool dark: VisualEffectAppearance.isDark(colorScheme, Appearance.dark)

    color: {
        const fill = dark ? Appearance.windowBackgroundDark : Appearance.windowBackgroundLight
        // Over a blurred desktop the fill lets some of it through.
        return blurBehind ? Qt.alpha(fill, 0.72) : fill
    }
    Accessible.ignored: true
}
