#include "artwork/DownloadServer.h"

#include "platform/Paths.h"
#include "platform/ServiceBaseUrl.h"
#include "platform/SettingsFile.h"

#include <QDir>

#ifndef HALCYONITE_DOWNLOAD_SERVER_BASE_URL
#define HALCYONITE_DOWNLOAD_SERVER_BASE_URL ""
#endif

namespace halcyonite {

const char* DownloadServer::buildDefaultBaseUrl()
{
    return HALCYONITE_DOWNLOAD_SERVER_BASE_URL;
}

DownloadServer DownloadServer::standard(const platform::SettingsFile& defaults)
{
    DownloadServer server;
    auto base =
        platform::ServiceBaseUrl::read(defaults, platform::ServiceBaseUrl::downloadServerKey, buildDefaultBaseUrl());
    if (base)
        server.baseUrl = *base;
    server.applicationSupport = platform::Paths::applicationSupport();
    return server;
}

QString DownloadServer::notSetReason()
{
    return QStringLiteral("No download server is set");
}

QString DownloadServer::notSetNotice()
{
    const std::filesystem::path file = platform::Paths::configDirectory() / platform::SettingsFile::fileName;
    QString shown = QString::fromStdString(file.string());
    const QString home = QString::fromStdString(platform::Paths::home().string());
    if (!home.isEmpty() && shown.startsWith(home + QLatin1Char('/')))
        shown = QStringLiteral("~") + shown.mid(home.size());
    const auto key = platform::ServiceBaseUrl::downloadServerKey;
    return notSetReason() + QStringLiteral(", so folder icons cannot download. Set \"")
        + QString::fromLatin1(key.data(), qsizetype(key.size())) + QStringLiteral("\" (an https:// address) in ")
        + QDir::toNativeSeparators(shown) + QLatin1Char('.');
}

DownloadedImageCache::Options DownloadServer::cacheOptions(const char* folder) const
{
    DownloadedImageCache::Options options;
    options.directory = applicationSupport / folder;
    options.baseUrl = baseUrl;
    options.trustedCertificates = trustedCertificates;
    options.transferTimeout = transferTimeout;
    options.downloadDeadline = downloadDeadline;
    return options;
}

} // namespace halcyonite
