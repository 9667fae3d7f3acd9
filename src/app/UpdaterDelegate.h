#pragma once
// What an update cycle tells its owner, in the order it happens. Every call
// comes on the main thread, synchronously, before the cycle goes on: what
// the owner does in willInstallUpdate is done before the update is moved
// into place.
//
// One cycle calls, in order:
//   didLoadFeed                  the feed was fetched and read
//   didFindValidUpdate           a newer build is listed
//    or didNotFindUpdate         none is (the reason as an error)
//   willDownloadUpdate           the user asked for it
//   didFailToDownloadUpdate      the transfer failed or was not the length
//   willInstallUpdate            downloaded, signature valid
//   didAbortUpdate               a failure outside the download (the feed,
//                                the signature, the folder)
//   didFinishUpdateCycle         always, last, with the error that ended it
//                                or none

#include "app/UpdateFeed.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace halcyonite {

class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;

    virtual void didLoadFeed(const UpdateFeed& feed) = 0;
    virtual void didFindValidUpdate(const UpdateFeedItem& update) = 0;
    virtual void didNotFindUpdate(const QString& reason) = 0;
    virtual void willDownloadUpdate(const UpdateFeedItem& update, const QUrl& request) = 0;
    virtual void didFailToDownloadUpdate(const UpdateFeedItem& update, const QString& error) = 0;
    virtual void willInstallUpdate(const UpdateFeedItem& update) = 0;
    virtual void didAbortUpdate(const QString& error) = 0;
    virtual void didFinishUpdateCycle(const std::optional<QString>& error) = 0;
};

} // namespace halcyonite
