#include "scenes/WholeFileReader.h"

#include <QFile>
#include <QFileInfo>

namespace halcyonite {

namespace {

platform::Expected<platform::Bytes> failure(const QString& path, const QString& reason)
{
    return platform::Expected<platform::Bytes>::failure("cannot read " + path.toStdString() + ": "
                                                        + reason.toStdString());
}

} // namespace

platform::Expected<platform::Bytes> WholeFileReader::read(const QString& path, std::int64_t limit)
{
    QFileInfo info(path);
    if (!info.exists())
        return failure(path, QStringLiteral("No such file or directory"));
    if (!info.isFile())
        return failure(path, QStringLiteral("not a regular file"));
    if (info.size() > limit)
        return failure(path, QStringLiteral("larger than %1 bytes").arg(limit));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(path, file.errorString());
    platform::Bytes bytes;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0)
            return failure(path, file.errorString());
        if (n == 0)
            break;
        if (static_cast<std::int64_t>(bytes.size()) + n > limit)
            return failure(path, QStringLiteral("larger than %1 bytes").arg(limit));
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

bool WholeFileReader::isLargerThan(const QString& path, std::int64_t limit)
{
    QFileInfo info(path);
    return info.isFile() && info.size() > limit;
}

} // namespace halcyonite
