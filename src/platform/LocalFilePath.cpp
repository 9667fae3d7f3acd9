#include "platform/LocalFilePath.h"

namespace halcyonite::platform {

std::optional<QByteArray> localPathOfUrl(const QUrl& url)
{
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QLatin1String("localhost")))
        return std::nullopt;
    // Fully encoded, the path keeps every byte that is not valid UTF-8 as
    // its %XX escape, and every other one as UTF-8.
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (path.isEmpty() || path.contains('\0'))
        return std::nullopt;
    return path;
}

QUrl fileUrlOfPath(const QByteArray& path)
{
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + path.toPercentEncoding("/"), QUrl::StrictMode);
}

} // namespace halcyonite::platform
