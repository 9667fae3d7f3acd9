/*
 * Defines the frame log's category, whose warning threshold silences debug lines by default.
 */
#include "engine/FrameLog.h"

namespace halcyonite {

Q_LOGGING_CATEGORY(frameLog, "halcyonite.frames", QtWarningMsg)

} // namespace halcyonite
