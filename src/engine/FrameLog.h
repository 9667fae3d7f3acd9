#pragma once
// Frames as they happen, for measuring from outside: each desktop window
// made, each movie frame the player decodes, each frame the engine renders
// for a desktop window, each frame a desktop window presents, and each of
// those presents that put a frame of the engine on screen (the others show
// a movie frame, an overlay, or repaint what was uncovered), one debug line
// each. Off unless asked for, e.g.
//   QT_LOGGING_RULES="halcyonite.frames.debug=true"

#include <QLoggingCategory>

namespace halcyonite {

Q_DECLARE_LOGGING_CATEGORY(frameLog)

// The lines' own words, for whoever counts them.
inline constexpr char decodedFrameLine[] = "decoded movie frame";
inline constexpr char presentedFrameLine[] = "presented desktop frame";
inline constexpr char renderedFrameLine[] = "rendered desktop frame";
inline constexpr char shownEngineFrameLine[] = "showed engine frame";
inline constexpr char madeWindowLine[] = "made desktop window";

} // namespace halcyonite
