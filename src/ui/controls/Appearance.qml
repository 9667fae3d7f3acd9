pragma Singleton
import QtQuick

// The shared measures of every control: spacing, radii, colours and fonts
// for the light and the dark appearance. The main window binds `dark` to
// the user's appearance setting (see AppearanceMode); the controls only read.
QtObject {
    // The environment's colour scheme.
    property bool dark: false

    // The controls' colours are black at one opacity in the light scheme and
    // white at another in the dark one. The views read the named roles below,
    // each named for what it colours, so one purpose keeps one colour.
    function ink(lightOpacity, darkOpacity) {
        return dark ? Qt.rgba(1, 1, 1, darkOpacity) : Qt.rgba(0, 0, 0, lightOpacity)
    }
    // Card and field fills are white in both schemes.
    function surface(lightOpacity, darkOpacity) {
        return Qt.rgba(1, 1, 1, dark ? darkOpacity : lightOpacity)
    }

    // Text and glyphs, black in the light scheme and white in the dark one,
    // from the strongest to the quietest.
    // Full strength: the keys being recorded.
    readonly property color textFull: ink(1, 1)
    // A panel button's label at its strongest.
    readonly property color buttonInkStrong: ink(0.95, 0.95)
    // Labels on a selected (accent-filled) chip or button.
    readonly property color textOnSelectedChip: ink(0.92, 0.96)
    // Values, field text, titles of rows: the main text.
    readonly property color textPrimary: ink(0.9, 0.92)
    // Labels and glyphs of plain panel buttons.
    readonly property color buttonInk: ink(0.88, 0.88)
    // A scene tile's label when it can be pressed.
    readonly property color tileTextStrong: ink(0.86, 0.96)
    // Glyphs and labels of the bar's and chevrons' controls.
    readonly property color controlGlyph: ink(0.85, 0.9)
    // A compact control card's value.
    readonly property color cardValueText: ink(0.85, 0.8)
    // The chosen value shown in a picker's trigger.
    readonly property color pickerValueText: ink(0.84, 0.84)
    // A strip chevron that can be pressed.
    readonly property color chevronEnabled: ink(0.82, 0.88)
    // An option's title.
    readonly property color optionTitleText: ink(0.82, 0.74)
    // The marker of a vertical scale.
    readonly property color intensityThumb: ink(0.78, 0.94)
    // Text of notices and folder rows.
    readonly property color noticeText: ink(0.78, 0.85)
    // Names in lists (applied folders, the plant catalogue).
    readonly property color listItemText: ink(0.78, 0.82)
    // The guide's step buttons and the ticker's title.
    readonly property color stepText: ink(0.78, 0.78)
    // The value under the wind-direction knob.
    readonly property color knobValueText: ink(0.76, 0.72)
    // Labels of scene tiles and the theme icon bar.
    readonly property color tileText: ink(0.74, 0.82)
    // Counts beside a heading (the scene library's count).
    readonly property color countText: ink(0.72, 1)
    // Descriptions under settings and rows.
    readonly property color descriptionText: ink(0.72, 0.78)
    // Labels of rows and secondary text.
    readonly property color textSecondary: ink(0.72, 0.7)
    // The body of confirmation sheets and the guide.
    readonly property color sheetBodyText: ink(0.68, 0.72)
    // The guide's explanatory text.
    readonly property color guideBodyText: ink(0.68, 0.66)
    // Captions of chips and inline fields.
    readonly property color chipCaptionText: ink(0.68, 0.6)
    // The folder card's apply glyph under the pointer.
    readonly property color applyGlyphHovered: ink(0.65, 0.7)
    // Labels inside pickers.
    readonly property color pickerLabelText: ink(0.65, 0.65)
    // Muted text and the library's rules.
    readonly property color textMuted: ink(0.62, 0.6)
    // Text of unselected chips.
    readonly property color chipText: ink(0.62, 0.55)
    // Hints beside a shortcut or folder list.
    readonly property color shortcutHintText: ink(0.6, 0.7)
    // The guide's hint line.
    readonly property color guideHintText: ink(0.58, 0.64)
    // A liquid-glass chip's label.
    readonly property color glassChipText: ink(0.58, 0.55)
    // The shortcut recorder's prompt.
    readonly property color shortcutPromptText: ink(0.56, 0.7)
    // Third-level text: sub-labels, units, hints.
    readonly property color textTertiary: ink(0.56, 0.52)
    // The feedback sheet's labels.
    readonly property color feedbackLabelText: ink(0.55, 0.6)
    // Captions and small labels.
    readonly property color captionText: ink(0.55, 0.55)
    // A compact control card's caption glyph.
    readonly property color cardCaptionGlyph: ink(0.52, 0.46)
    // Unselected pages and inactive rows.
    readonly property color inactiveText: ink(0.5, 0.5)
    // The wind knob's cardinal letters.
    readonly property color knobCardinalText: ink(0.5, 0.35)
    // Hints and empty-state text.
    readonly property color hintText: ink(0.48, 0.45)
    // Sub-titles inside pickers.
    readonly property color pickerSubtitleText: ink(0.48, 0.42)
    // A folder row's action glyph.
    readonly property color rowActionGlyph: ink(0.45, 0.5)
    // Quiet values and secondary lines.
    readonly property color quietValueText: ink(0.45, 0.45)
    // Footnotes and info glyphs of section cards.
    readonly property color footnoteText: ink(0.45, 0.4)
    // Tiles and cards that cannot be used now.
    readonly property color disabledTileText: ink(0.45, 0.35)
    // Notes under settings.
    readonly property color noteText: ink(0.42, 0.35)
    // The folder card's apply glyph.
    readonly property color applyGlyph: ink(0.4, 0.45)
    // Placeholder text in fields.
    readonly property color placeholderText: ink(0.4, 0.4)
    // The version line at the foot of the settings.
    readonly property color versionText: ink(0.4, 0.32)
    // Disabled text and glyphs.
    readonly property color disabledText: ink(0.35, 0.35)
    // A scene tile's action that cannot be used.
    readonly property color disabledTileAction: ink(0.32, 0.35)
    // A strip chevron that cannot be pressed.
    readonly property color chevronDisabled: ink(0.3, 0.32)
    // Glyphs that cannot be used; scale ticks.
    readonly property color disabledGlyph: ink(0.3, 0.28)

    // Lines: separators, outlines, strokes and focus rings.
    // The keyboard's mark where a control draws it as its own edge (fields,
    // sliders, faders, dials, the icon bar, the toggles and tabs): a deep
    // blue on the light window and the pale accent on the dark one, each at
    // least 3:1 against every fill a control here has (white fields, grey
    // and blue selections) and against the window around it. The pale
    // accent itself is 1.9:1 on white.
    readonly property color focusMark: dark ? Qt.rgba(0.46, 0.79, 0.97, 1) : Qt.rgba(0.0, 0.31, 0.66, 1)
    // A pill toggle's focus ring.
    readonly property color toggleFocusRing: focusMark
    // The focus ring of a top-bar page tab.
    readonly property color tabFocusRing: focusMark
    // The theme icon bar's focus ring.
    readonly property color iconBarFocusRing: focusMark
    // The wind knob's pointer.
    readonly property color knobPointer: ink(0.22, 0.92)
    // Ticks of a mini scale; a badge's ring.
    readonly property color scaleTick: ink(0.22, 0.22)
    // The wind knob's ring.
    readonly property color knobRing: ink(0.2, 0.45)
    // The outline of search and picker fields.
    readonly property color fieldOutline: ink(0.18, 0.16)
    // A stronger separator.
    readonly property color strongSeparator: ink(0.16, 0.2)
    // Guide lines and outlines on pads and pickers.
    readonly property color guideLine: ink(0.12, 0.16)
    // The centre lines across the helix pad and the garden board.
    readonly property color centreGuideLine: ink(0.15, 0.18)
    // The stroke of buttons and fields.
    readonly property color controlStroke: ink(0.12, 0.12)
    // Separators and the edges of cards and buttons.
    readonly property color separator: ink(0.1, 0.08)

    // Fills of controls and rows, black or white at a low opacity.
    // A control under the pointer, a selected icon, a small button at rest.
    readonly property color hoverFill: ink(0.1, 0.08)
    // A small button held down.
    readonly property color pressedFill: ink(0.16, 0.2)
    // A switch held down.
    readonly property color downFill: ink(0.12, 0.16)
    // A selected chip among plain ones.
    readonly property color selectedFill: ink(0.12, 0.12)
    // The faint edge of quiet controls and dashed drop areas.
    readonly property color controlEdge: ink(0.06, 0.08)
    // A pill toggle's track when off.
    readonly property color toggleTrackOff: ink(0.18, 0.12)
    // A notice's small dismiss button.
    readonly property color dismissButtonFill: ink(0.08, 0.18)
    // A highlighted row or pressed control.
    readonly property color highlightFill: ink(0.08, 0.12)
    // The fill of quiet controls and pills.
    readonly property color controlFill: ink(0.06, 0.08)
    // The cancel button beside a prominent red confirm button.
    readonly property color destructiveCancelFill: ink(0.05, 0.12)
    // The fill of a text field on a sheet.
    readonly property color fieldFill: ink(0.035, 0.06)
    // The faintest fill: wells and resting backgrounds.
    readonly property color wellFill: ink(0.03, 0.03)

    // Surfaces: white in both schemes, nearly opaque on the light window and
    // faint on the dark one.
    // A search field's fill.
    readonly property color searchFieldFill: surface(1, 0.08)
    // The wind knob's face.
    readonly property color knobFace: surface(0.98, 0.14)
    // Cards and control cards.
    readonly property color cardFill: surface(0.98, 0.035)
    // Buttons, fields and tiles lying on a card.
    readonly property color controlSurface: surface(0.96, 0.06)
    // The selected top-bar tab.
    readonly property color selectedTabFill: surface(0.95, 0.12)
    // The guide's spotlight ring.
    readonly property color spotlightRing: surface(0.85, 0.9)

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

    // The accent: the blue of chosen and primary controls.
    readonly property color accent: Qt.rgba(0.2, 0.56, 0.78, 1)
    // A selected chip (the feedback categories).
    readonly property color selectedChipFill: Qt.rgba(0.2, 0.56, 0.78, dark ? 0.6 : 0.34)
    // A selected button among plain ones (a custom curve, a scene's primary tile).
    readonly property color selectedButtonFill: Qt.rgba(0.2, 0.56, 0.78, dark ? 0.62 : 0.36)
    // The edge of a selected chip or button.
    readonly property color selectedEdge: Qt.rgba(0.24, 0.68, 0.9, 0.88)
    // A primary button that is ready (save, apply).
    readonly property color primaryButtonFill: Qt.rgba(0.18, 0.57, 0.78, dark ? 0.64 : 0.42)
    readonly property color primaryButtonEdge: Qt.rgba(0.24, 0.68, 0.9, 0.82)
    // A button that opens something of the accent (the video upload).
    readonly property color accentButtonFill: Qt.rgba(0.2, 0.56, 0.78, dark ? 0.52 : 0.3)
    // A card that invites (the feedback card).
    readonly property color accentCardFill: Qt.rgba(0.2, 0.56, 0.78, dark ? 0.2 : 0.15)
    readonly property color accentCardEdge: Qt.rgba(0.2, 0.56, 0.78, dark ? 0.35 : 0.25)
    // The selected one of several instances (chips of lines, rings, plants).
    readonly property color selectedInstanceFill: Qt.rgba(0.2, 0.56, 0.78, dark ? 0.44 : 0.24)
    readonly property color selectedInstanceEdge: Qt.rgba(0.2, 0.56, 0.78, 0.86)
    // The appearance toggle's accent.
    readonly property color toggleAccent: Qt.rgba(0.24, 0.68, 0.9, 1)
    // The highlighted item of menus and the guide's forward button.
    readonly property color highlight: Qt.rgba(0.24, 0.52, 0.96, 1)
    // The desktop's accent, softened, for section glyphs and their tint.
    readonly property color systemAccentGlyph: Qt.alpha(systemAccent, dark ? 0.8 : 0.7)
    readonly property color systemAccentTint: Qt.alpha(systemAccent, dark ? 0.14 : 0.08)
    // The accent of the light-intensity scales.
    readonly property color scaleAccent: Qt.rgba(0.35, 0.78, 0.95, 1)

    // Destructive actions and missing things: the desktop's red.
    readonly property color destructiveText: Qt.rgba(1, 0.23, 0.19, 0.65)
    readonly property color destructiveCaption: Qt.rgba(1, 0.23, 0.19, 0.55)
    readonly property color destructiveGlyph: Qt.rgba(1, 0.23, 0.19, 0.92)
    readonly property color destructivePillInk: Qt.rgba(1, 0.23, 0.19, 0.75)
    readonly property color destructivePillFill: Qt.rgba(1, 0.23, 0.19, dark ? 0.12 : 0.08)
    readonly property color destructiveChipFill: Qt.rgba(1, 0.23, 0.19, dark ? 0.18 : 0.1)
    readonly property color destructiveChipEdge: Qt.rgba(1, 0.23, 0.19, 0.35)
    // A hidden folder category.
    readonly property color hiddenChipFill: Qt.rgba(1, 0.23, 0.19, dark ? 0.10 : 0.06)
    readonly property color hiddenChipEdge: Qt.rgba(1, 0.23, 0.19, dark ? 0.22 : 0.15)
    readonly property color hiddenChipGlyph: Qt.rgba(1, 0.23, 0.19, dark ? 0.55 : 0.5)
    // The confirm buttons of destructive sheets.
    readonly property color destructiveButtonFill: Qt.rgba(0.80, 0.24, 0.24, 1)
    readonly property color prominentDestructiveButtonFill: Qt.rgba(0.90, 0.22, 0.21, 1)
    // A control that removes (a garden chip's remove, the board's minus).
    readonly property color removeControlText: dark ? Qt.rgba(1, 0.78, 0.78, 1) : Qt.rgba(0.64, 0.16, 0.16, 1)
    readonly property color removeControlFill: dark ? Qt.rgba(0.38, 0.16, 0.16, 0.92) : Qt.rgba(0.99, 0.9, 0.9, 0.96)
    readonly property color removeControlEdge: dark ? Qt.rgba(0.96, 0.56, 0.56, 0.74) : Qt.rgba(0.84, 0.42, 0.42, 0.72)
    // A failed check (a video file that cannot play).
    readonly property color failureText: Qt.rgba(1, 0.42, 0.32, 1)

    // The power button: running (green) and stopped (red).
    readonly property color running: Qt.rgba(0.2, 0.84, 0.6, 1)
    readonly property color runningGlow: Qt.rgba(0.2, 0.84, 0.6, 0.75)
    readonly property color stoppedGlyph: Qt.rgba(1, 0.23, 0.19, 0.7)
    readonly property color stoppedGlow: Qt.rgba(1, 0.23, 0.19, 0.75)
    readonly property color stoppedRing: Qt.rgba(1, 0.23, 0.19, 0.4)
    readonly property color powerButtonDisc: surface(0.12, 0.08)
    // Something done (a cache cleared).
    readonly property color doneGlyph: Qt.rgba(0.2, 0.78, 0.35, 1)
    readonly property color doneFill: Qt.rgba(0.2, 0.78, 0.35, dark ? 0.14 : 0.1)
    // The scene that is on the desktop now.
    readonly property color appliedText: dark ? Qt.rgba(0.70, 0.93, 0.78, 1) : Qt.rgba(0.08, 0.40, 0.22, 1)
    readonly property color appliedFill: dark ? Qt.rgba(0.22, 0.57, 0.33, 0.62) : Qt.rgba(0.57, 0.90, 0.67, 0.60)
    readonly property color appliedEdge: dark ? Qt.rgba(0.38, 0.80, 0.51, 0.84) : Qt.rgba(0.12, 0.58, 0.30, 0.86)

    // Cautions on a chip or card (an unsupported setting, a restore warning).
    readonly property color cautionFill: dark ? Qt.rgba(0.32, 0.24, 0.08, 1) : Qt.rgba(1.0, 0.97, 0.65, 1)
    readonly property color cautionEdge: dark ? Qt.rgba(0.72, 0.53, 0.15, 1) : Qt.rgba(1.0, 0.8, 0.15, 1)
    readonly property color cautionGlyph: dark ? Qt.rgba(1.0, 0.86, 0.42, 1) : Qt.rgba(0.92, 0.48, 0.04, 1)
    readonly property color cautionText: dark ? Qt.rgba(1, 1, 1, 1) : Qt.rgba(0.22, 0.16, 0.0, 1)
    readonly property color cautionDetailText: Qt.alpha(cautionText, 0.84)
    readonly property color cautionDismissGlyph: Qt.alpha(cautionText, 0.8)
    // The bar that says the settings file could not be read.
    readonly property color noticeFill: Qt.rgba(1, 0.62, 0.04, dark ? 0.16 : 0.14)
    readonly property color noticeEdge: Qt.rgba(1, 0.62, 0.04, 0.45)
    readonly property color noticeGlyph: Qt.rgba(1, 0.62, 0.04, 1)

    // The garden's plants: chips, the catalogue's badges and selection.
    readonly property color plantText: dark ? Qt.rgba(0.73, 0.96, 0.76, 1) : Qt.rgba(0.08, 0.35, 0.16, 1)
    readonly property color plantFill: dark ? Qt.rgba(0.22, 0.42, 0.24, 0.7) : Qt.rgba(0.86, 0.97, 0.87, 0.95)
    readonly property color plantEdge: dark ? Qt.rgba(0.56, 0.86, 0.6, 0.62) : Qt.rgba(0.45, 0.74, 0.49, 0.7)
    readonly property color plantBadgeFill: dark ? Qt.rgba(0.24, 0.46, 0.26, 0.86) : Qt.rgba(0.86, 0.97, 0.87, 0.98)
    readonly property color selectedPlantChipFill: Qt.rgba(0.56, 0.88, 0.52, dark ? 0.5 : 0.3)
    readonly property color selectedPlantCardFill: Qt.rgba(0.56, 0.88, 0.52, dark ? 0.30 : 0.26)
    readonly property color selectedPlantChipEdge: Qt.rgba(0.68, 0.94, 0.62, 0.88)
    readonly property color selectedPlantCardEdge: Qt.rgba(0.68, 0.94, 0.62, 1)
    // The helix's selected ring.
    readonly property color selectedHelixFill: Qt.rgba(0.4, 0.75, 0.96, dark ? 0.5 : 0.3)
    readonly property color selectedHelixEdge: Qt.rgba(0.52, 0.84, 1.0, 0.88)

    // Badges of new and popular themes: dark plates in both schemes.
    readonly property color newBadgeFill: Qt.rgba(7 / 255, 33 / 255, 66 / 255, 1)
    readonly property color newBadgeDot: Qt.rgba(96 / 255, 165 / 255, 250 / 255, 1)
    readonly property color newBadgeText: Qt.rgba(191 / 255, 219 / 255, 254 / 255, 1)
    readonly property color newBadgeEdge: Qt.alpha(newBadgeDot, 0.3)
    readonly property color popularBadgeFill: Qt.rgba(45 / 255, 21 / 255, 66 / 255, 1)
    readonly property color popularBadgeDot: Qt.rgba(196 / 255, 181 / 255, 253 / 255, 1)
    readonly property color popularBadgeText: Qt.rgba(233 / 255, 213 / 255, 255 / 255, 1)
    readonly property color popularBadgeEdge: Qt.alpha(popularBadgeDot, 0.3)

    // Pages, popovers, sheets and tooltips.
    readonly property color pageBackground: dark ? Qt.rgba(0.09, 0.09, 0.12, 1) : Qt.rgba(0.97, 0.97, 0.97, 1)
    // The tint over the window's (possibly blurred) background.
    readonly property color windowTint: dark ? Qt.rgba(0.06, 0.06, 0.09, 0.5) : Qt.rgba(1, 1, 1, 0.97)
    // Popovers, confirmation sheets and the guide's card: opaque in both
    // schemes. They open over the theme cards and the panels, and a light fill
    // a hair short of opaque let a cover's bright bands and white type (the
    // ticker card's) and the labels behind show through under their own text.
    readonly property color popoverBackground: dark ? Qt.rgba(0.1, 0.1, 0.13, 1) : Qt.rgba(1, 1, 1, 1)
    readonly property color tooltipBackground: dark ? Qt.rgba(0.10, 0.10, 0.13, 1) : Qt.rgba(0.90, 0.90, 0.92, 1)
    // The theme icon bar's name tip.
    readonly property color tipBackground: dark ? Qt.rgba(0.18, 0.18, 0.21, 0.95) : Qt.rgba(1, 1, 1, 0.95)
    readonly property color tipEdge: Qt.rgba(0, 0, 0, 0.08)
    // A button floating over a scrolling list.
    readonly property color floatingButtonBackground: dark ? Qt.rgba(0.16, 0.16, 0.19, 0.95) : Qt.rgba(1, 1, 1, 0.92)
    // A small handle on the garden board.
    readonly property color handleBackground: dark ? Qt.rgba(0, 0, 0, 0.92) : Qt.rgba(1, 1, 1, 0.98)
    readonly property color removeBadgeFill: dark ? Qt.rgba(0.32, 0.33, 0.37, 1) : Qt.rgba(1, 1, 1, 1)
    // The dark hint under a folder icon card (dark in both schemes).
    readonly property color folderHintBackground: Qt.rgba(0.12, 0.12, 0.15, 1)
    readonly property color folderHintText: Qt.rgba(1, 1, 1, 0.9)
    readonly property color folderHintDetailText: Qt.rgba(1, 1, 1, 0.55)
    // Dimming behind modal sheets and around the guide's spotlight.
    readonly property color modalScrim: Qt.rgba(0, 0, 0, 0.35)
    readonly property color guideScrim: Qt.rgba(0, 0, 0, dark ? 0.56 : 0.42)
    readonly property color spotlightGlow: Qt.rgba(1, 1, 1, 0.18)

    // The helix position pad and the wind knob: their wells and unselected
    // markers follow the scheme; what they draw keeps its own colours.
    readonly property color padGradientStart: dark ? Qt.rgba(0.12, 0.15, 0.22, 1) : Qt.rgba(0.95, 0.98, 1.0, 1)
    readonly property color padGradientEnd: dark ? Qt.rgba(0.08, 0.10, 0.15, 1) : Qt.rgba(0.90, 0.95, 0.98, 1)
    readonly property color padMarker: dark ? Qt.rgba(1, 1, 1, 0.82) : Qt.rgba(1, 1, 1, 1)
    readonly property color padMarkerEdge: Qt.rgba(0, 0, 0, dark ? 0.50 : 0.32)
    readonly property color knobRim: Qt.rgba(0, 0, 0, dark ? 0.10 : 0.08)

    // A pill toggle's glyphs and knob.
    readonly property color toggleOffGlyph: dark ? Qt.rgba(0, 0, 0, 0.74) : Qt.rgba(1, 1, 1, 0.94)
    readonly property color toggleOnGlyph: Qt.rgba(1, 1, 1, 0.97)
    readonly property color knobShadow: Qt.rgba(0, 0, 0, 0.2)
    readonly property color thumbShadow: Qt.rgba(0, 0, 0, 0.25)

    // Over pictures (theme covers, scene previews): the same in both schemes.
    readonly property color coverShadow: Qt.rgba(0, 0, 0, 0.1)
    readonly property color coverShadowHovered: Qt.rgba(0, 0, 0, 0.2)
    readonly property color coverShadeTop: Qt.rgba(0, 0, 0, 0.5)
    readonly property color coverShadeClear: Qt.rgba(0, 0, 0, 0)
    readonly property color coverShadeBottom: Qt.rgba(0, 0, 0, 0.35)
    // Behind a card's title and badge, over the shade.
    readonly property color coverScrim: Qt.rgba(0, 0, 0, 0.55)
    readonly property color coverTitle: Qt.rgba(1, 1, 1, 1)
    readonly property color coverTitleQuiet: Qt.rgba(1, 1, 1, 0.5)
    readonly property color coverSpinner: Qt.rgba(1, 1, 1, 0.6)
    readonly property color coverButtonFill: Qt.rgba(0, 0, 0, 0.45)
    readonly property color coverButtonEdge: Qt.rgba(1, 1, 1, 0.2)
    readonly property color previewLabelFill: Qt.rgba(0, 0, 0, 0.5)
    readonly property color previewLabelText: Qt.rgba(1, 1, 1, 0.75)

    // What the theme gizmos draw keeps its own colours in both schemes: the
    // sun pad's night sky and sun, the helix pad's chosen marker and the
    // rotation arm, the wind needle and handle, the garden board's zones.
    readonly property color sunPadSkyStart: Qt.rgba(0.14, 0.18, 0.26, 1)
    readonly property color sunPadSkyEnd: Qt.rgba(0.08, 0.10, 0.15, 1)
    readonly property color sunPadEdge: Qt.rgba(1, 1, 1, 0.15)
    readonly property color sunGlow: Qt.rgba(1.0, 0.86, 0.48, 0.18)
    readonly property color sunFill: Qt.rgba(1.0, 0.92, 0.72, 1)
    readonly property color sunEdge: Qt.rgba(1, 1, 1, 0.9)
    readonly property color chosenHelixMarker: Qt.rgba(0.43, 0.81, 0.98, 1)
    readonly property color chosenHelixMarkerEdge: Qt.rgba(0.76, 0.92, 1.0, 1)
    readonly property color helixMarkerGlyph: Qt.rgba(0, 0, 0, 0.68)
    readonly property color rotationArm: Qt.rgba(0.45, 0.80, 1.0, 1)
    readonly property color rotationArmLine: Qt.alpha(rotationArm, 0.85)
    readonly property color rotationHandleHalo: Qt.alpha(rotationArm, 0.15)
    readonly property color rotationHandleEdge: Qt.rgba(1, 1, 1, 0.92)
    // The wind needle fades from the first to the second across the dial.
    readonly property color windNeedleStart: Qt.rgba(0.66, 0.80, 1.0, 0.94)
    readonly property color windNeedleEnd: Qt.rgba(1, 1, 1, 0.38)
    readonly property color windNeedleGlow: Qt.rgba(0.52, 0.72, 1.0, 0.35)
    readonly property color windHandleShadow: Qt.rgba(0, 0, 0, 0.3)
    readonly property color windHandleLight: Qt.rgba(1, 1, 1, 0.98)
    readonly property color windHandleShade: Qt.rgba(0.68, 0.84, 1.0, 0.95)
    readonly property color gardenZone: Qt.rgba(0.55, 0.86, 0.53, 1)
    readonly property color gardenZoneFill: Qt.alpha(gardenZone, 0.12)
    readonly property color wateredZoneFill: Qt.rgba(0.22, 0.73, 0.98, 0.10)
    readonly property color wateredZoneEdge: Qt.rgba(0.2, 0.66, 0.96, 0.95)
    // The watering can until the garden says its colour; the small can's cheeks.
    readonly property color wateringCan: Qt.rgba(0.949, 0.6078, 0.6078, 1)
    readonly property color wateringCanCheeks: Qt.rgba(1, 0.4, 0.4, 0.5)

    // The colour `t` of the way from `from` to `to`, every channel alike.
    function mix(from, to, t) {
        return Qt.rgba(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                       from.a + (to.a - from.a) * t)
    }

    // Qt 6.4 describes Qt.application as the plain QML application object,
    // without the font the Qt Quick one has.
    readonly property string fontFamily: Qt.application.font.family // qmllint disable type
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
