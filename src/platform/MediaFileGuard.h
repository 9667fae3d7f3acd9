#pragma once
// Playing a movie whose path came from outside (a setting, a scene file
// someone sent): only a regular file is handed to the media player.
//
// A FIFO would hang the player's reader until someone writes to it, a device
// could stream for ever, a directory is no movie; all are refused. The path
// is opened once without waiting and the opened file is what is judged.
// Symbolic links are followed: a link to a movie plays.
// Unlike a picture, a movie is streamed rather than read whole, so there is
// no size cap.

#include "platform/Expected.h"

#include <QString>

namespace halcyonite::platform {

struct MediaFileGuard {
    // Success when `path` names a regular file now; else why not.
    static Status checkPlayable(const QString& path);
};

} // namespace halcyonite::platform
