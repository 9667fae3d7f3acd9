pragma Singleton
import QtQuick

// The shared measures of every control: spacing, radii, colours and fonts
// for the light and the dark appearance. The main window binds `dark` to
// the user's appearance setting (see AppearanceMode); the controls only read.
QtObject {
    // The environment's colour scheme.
    property bool dark: false

    // The controls' colours are black at one opacity in the light scheme and
    // white at another in the dark one.
    function ink(lightOpacity, darkOpacity) {
        return dark ? Qt.rgba(1, 1, 1, darkOpacity) : Qt.rgba(0, 0, 0, lightOpacity)
    }
    // Card and field fills are white in both schemes.
    function surface(lightOpacity, darkOpacity) {
        return Qt.rgba(1, 1, 1, dark ? darkOpacity : lightOpacity)
    }

    readonly property color windowBackgroundLight: "#ececef"
    readonly property color windowBackgroundDark: "#1e1f24"
    readonly property color windowBackground: dark ? windowBackgroundDark : windowBackgroundLight
    // Error lines under fields and buttons. The pale red that reads on the
    // dark cards all but vanishes on the light ones, so the light scheme
    // takes a deep red.
    readonly property color errorText: dark ? Qt.rgba(1.0, 0.6, 0.6, 1) : Qt.rgba(0.72, 0.12, 0.10, 1)
    // Cautions set as plain text (no warning chip behind them): amber on the
    // dark window, a deep amber on the light one.
    readonly property color warningText: dark ? Qt.rgba(0.96, 0.79, 0.42, 1) : Qt.rgba(0.55, 0.33, 0.0, 1)
    readonly property color errorOutline: Qt.rgba(1.0, 0.23, 0.19, 0.75)
    readonly property color effectAccent: Qt.rgba(0.46, 0.79, 0.97, 1)
    // The desktop's accent for text and symbols that must read on the
    // window: the pale effect accent is for fills and rings, and as text on
    // the light window it is all but invisible.
    readonly property color systemAccent: dark ? Qt.rgba(0.04, 0.52, 1.0, 1) : Qt.rgba(0.0, 0.40, 0.85, 1)

    readonly property string fontFamily: Qt.application.font.family
    readonly property string monospaceFamily: "monospace"

    // Text styles: the window's family at three sizes (caption 11, body 12,
    // title 13), each plain, medium or strong (demi-bold); a larger headline
    // and a small footnote; and the monospaced family for values and codes.
    // A view takes one whole (`font: Appearance.captionFont`) or sets the
    // parts itself; QML refuses both on one item.
    readonly property font captionPlainFont: Qt.font({ family: fontFamily, pixelSize: 11 })
    readonly property font captionFont: Qt.font({ family: fontFamily, pixelSize: 11, weight: Font.Medium })
    readonly property font captionStrongFont: Qt.font({ family: fontFamily, pixelSize: 11, weight: Font.DemiBold })
    readonly property font bodyPlainFont: Qt.font({ family: fontFamily, pixelSize: 12 })
    readonly property font bodyFont: Qt.font({ family: fontFamily, pixelSize: 12, weight: Font.Medium })
    readonly property font bodyStrongFont: Qt.font({ family: fontFamily, pixelSize: 12, weight: Font.DemiBold })
    readonly property font titlePlainFont: Qt.font({ family: fontFamily, pixelSize: 13 })
    readonly property font titleFont: Qt.font({ family: fontFamily, pixelSize: 13, weight: Font.Medium })
    readonly property font titleStrongFont: Qt.font({ family: fontFamily, pixelSize: 13, weight: Font.DemiBold })
    readonly property font headlineFont: Qt.font({ family: fontFamily, pixelSize: 14, weight: Font.DemiBold })
    readonly property font footnoteFont: Qt.font({ family: fontFamily, pixelSize: 10, weight: Font.Medium })
    readonly property font monospaceSmallFont: Qt.font({ family: monospaceFamily, pixelSize: 10, weight: Font.DemiBold })
    readonly property font monospaceFont: Qt.font({ family: monospaceFamily, pixelSize: 11, weight: Font.Medium })
    readonly property font monospaceStrongFont: Qt.font({ family: monospaceFamily, pixelSize: 11, weight: Font.DemiBold })
    readonly property font monospaceBodyFont: Qt.font({ family: monospaceFamily, pixelSize: 12, weight: Font.Medium })

    readonly property real cardRadius: 12
    readonly property real rowRadius: 10
    readonly property real fieldRadius: 8
    readonly property real buttonRadius: 6
    readonly property real cardPadding: 20
    readonly property real rowPadding: 10
}
