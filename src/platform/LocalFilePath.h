#pragma once
// A local file's path as the file system holds it: bytes. Linux names files
// with any bytes but "/" and NUL, and not every name is valid UTF-8 (a file
// copied from an old Latin-1 disk, say). Qt's path strings decode names as
// UTF-8 and put U+FFFD in place of what does not decode, so such a file
// cannot be reached through a QString path. A file URL can carry it: the
// bytes percent-encoded ("caf%E9.hyx"), which QUrl keeps as they are; here
// they go to and from bytes without passing through a QString path.
//
//     QUrl url = fileUrlOfPath("/home/ann/caf\xe9.hyx");   // file:///home/ann/caf%E9.hyx
//     std::optional<QByteArray> path = localPathOfUrl(url); // the same bytes back

#include <QByteArray>
#include <QUrl>

#include <optional>

namespace halcyonite::platform {

// The path a file:// URL names (percent-encoded bytes decoded to bytes);
// none for another scheme, a remote host or an empty path.
std::optional<QByteArray> localPathOfUrl(const QUrl& url);

// The file:// URL of an absolute path given as bytes.
QUrl fileUrlOfPath(const QByteArray& path);

} // namespace halcyonite::platform
