#pragma once
// Local sockets in Linux's abstract namespace: named without a file, so a
// process can listen where it may write nothing, under a name of any length
// a path would not fit. Anyone may take any name there, so a listener is
// found by a name it made unguessable and known by its user on connecting,
// never by a fixed name alone.

#include <QString>
#include <QStringList>

namespace halcyonite::platform {

// The names of the abstract sockets listening now whose names start with
// `prefix`, as /proc/net/unix lists them for this network namespace.
QStringList listeningAbstractSockets(const QString& prefix);

} // namespace halcyonite::platform
