#pragma once
// The update feed: a small XML document listing the published versions,
// newest first by convention (the order is kept as written; the newest is
// chosen by build version, not by place).
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <updates>
//     <item>
//       <shortVersion>0.2.0</shortVersion>
//       <buildVersion>0.2.0</buildVersion>
//       <enclosure url="https://…/Halcyonite-0.2.0.tar.gz" length="48213"
//                  signature="(base64 of the 64-byte Ed25519 signature)"/>
//     </item>
//   </updates>
//
// The reader takes at most maximumSize bytes and refuses a document type
// declaration (a feed needs no entities, and declared entities are how an
// XML document grows without bound). Elements it does not know are skipped,
// so a later feed may add some. An item lacking one of its parts, or with a
// build version that is not numbers and dots, an enclosure that is not an
// https:// address, a length outside 1 … maximumLength or a signature that
// is not 64 bytes of base64, makes the whole feed unreadable: the feed is
// ours, and a broken one is reported rather than half used.

#include "platform/Expected.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <vector>

namespace halcyonite {

struct UpdateFeedItem {
    QString shortVersion; // shown to the user
    QString buildVersion; // compared (BuildVersion)
    QUrl url;             // the enclosure, https
    qint64 length = 0;    // its exact size in bytes
    QByteArray signature; // Ed25519 over the enclosure's bytes, 64 bytes

    bool operator==(const UpdateFeedItem&) const = default;
};

struct UpdateFeed {
    static constexpr qsizetype maximumSize = 1024 * 1024;
    static constexpr qint64 maximumLength = qint64(1) << 30; // 1 GiB

    std::vector<UpdateFeedItem> items;
};

platform::Expected<UpdateFeed> readUpdateFeed(QByteArrayView bytes);

} // namespace halcyonite
