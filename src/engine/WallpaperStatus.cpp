/*
 * Stores why the wallpaper can't be drawn and builds the sentence shown for it.
 */
#include "engine/WallpaperStatus.h"

namespace halcyonite {

void WallpaperStatus::setUndrawable(const QString& reason)
{
    const QString said = reason.trimmed().isEmpty() ? unknownReason() : reason.trimmed();
    if (said == reason_)
        return;
    // Stored before the signal, so slots that read notice() get the new text.
    reason_ = said;
    emit changed();
}

QString WallpaperStatus::noticeFor(const QString& reason)
{
    return QStringLiteral("The wallpaper can't be drawn: ") + reason
           + QStringLiteral(". A newer graphics driver may help; in a virtual machine, turn on its 3D acceleration.");
}

} // namespace halcyonite
