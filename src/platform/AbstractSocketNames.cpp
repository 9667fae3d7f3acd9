#include "platform/AbstractSocketNames.h"

#include <QFile>

namespace halcyonite::platform {

QStringList listeningAbstractSockets(const QString& prefix)
{
    // "Num: RefCount Protocol Flags Type St Inode Path"; a listener's flags
    // hold __SO_ACCEPTCON (0x10000), and an abstract name is shown with an
    // '@' for its leading NUL.
    constexpr unsigned long acceptingConnections = 0x10000;
    QStringList names;
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return names;
    const QByteArray abstractPrefix = '@' + QFile::encodeName(prefix);
    // Read whole: a file of /proc has no size, so QFile::atEnd() holds at
    // once.
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 8 || !fields[7].startsWith(abstractPrefix))
            continue;
        bool ok = false;
        if ((fields[3].toULong(&ok, 16) & acceptingConnections) == 0 || !ok)
            continue;
        names.append(QFile::decodeName(fields[7].mid(1)));
    }
    names.removeDuplicates();
    return names;
}

} // namespace halcyonite::platform
