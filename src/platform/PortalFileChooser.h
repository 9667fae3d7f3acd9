#pragma once
// The desktop's own file chooser through the XDG desktop portal
// (org.freedesktop.portal.FileChooser on the session bus): the chooser a
// person knows from every other application on their desktop, in its
// appearance, with its bookmarks and recent files.
//
//   choose  OpenFile or SaveFile with the request's title, accept label,
//           filters (the first is current), multiple, current folder and
//           name, modal to the parent window; the portal answers with a
//           request object whose Response signal carries the chosen
//           file:// URIs (0: chosen, 1: cancelled, other: failed)
//
// The Response signal is listened for on the request path the portal will
// use (from our handle token and unique bus name) before the call goes out,
// as the portal asks, so an answer that comes at once is not missed; a
// portal that answers with another path is followed there.
//
// isAvailable: the portal's service is on the bus or can be started there.
// Main thread only.

#include "platform/FileChooser.h"

#include <QDBusConnection>

namespace halcyonite::platform {

class PortalFileChooser : public FileChooser {
public:
    static inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString interface = QStringLiteral("org.freedesktop.portal.FileChooser");

    // On the session bus unless given another.
    explicit PortalFileChooser(QDBusConnection bus = QDBusConnection::sessionBus());

    bool isAvailable() const override;
    void choose(const FileChooserRequest& request, Answer answer) override;

    // The answer's files from a Response's results: its "uris", each kept
    // as the bytes it names.
    static QList<QUrl> filesOf(const QVariantMap& results);

private:
    QDBusConnection bus_;
    unsigned next_ = 0;
};

} // namespace halcyonite::platform
