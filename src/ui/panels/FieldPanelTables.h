#pragma once
// The panels of the field themes that are nothing but rows: contour, smoke,
// pulse and tide (the shared colour row, the theme's grid, "Reset This
// Mode"),
// magnetic (its mode, a three-column grid with its own colour and
// intensity rows, the hover glow) and net (the colour row, the hole shape,
// a grid whose two sliders each move two fields).

#include "ui/panels/PanelTable.h"

namespace halcyonite::ui {

extern const PanelTable contourPanelTable;
extern const PanelTable smokePanelTable;
extern const PanelTable magneticPanelTable;
extern const PanelTable pulsePanelTable;
extern const PanelTable netPanelTable;
extern const PanelTable tidePanelTable;
// Glyphs: the item source and its picker or shape, then sizes, switches and
// the rows they bring.
extern const PanelTable glyphPanelTable;
// The star field: its colours and sliders; and its camera autopilot, shown
// in the AutoPilot card (the switch is SpaceAutoPilotModel's custom row).
extern const PanelTable spacePanelTable;
extern const PanelTable spaceAutoPilotTable;
// ASCII art: the content mode, the picture's rows while it draws a picture,
// the charset and font, sizes, hover and motion.
extern const PanelTable asciiPanelTable;
// Liquid glass: the surface's sliders, the cursor lens's switches and rows
// (the wallpaper and the lens shape are LiquidGlassPanelModel's).
extern const PanelTable liquidGlassPanelTable;
// The video background: speed, volume and dimming, the switches and
// sizing, the quality (the file is VideoPanelModel's).
extern const PanelTable videoPanelTable;

} // namespace halcyonite::ui
