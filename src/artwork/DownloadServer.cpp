/*
 * Gathers what the picture caches need to reach their server: a base URL, the parent folder and
 * the time limits. standard() reads the first two from the settings and the platform's paths, and
 * cacheOptions() turns them into the options of one cache.
 */
#include "artwork/DownloadServer.h"

#include "platform/Paths.h"
#include "platform/ServiceAddressOption.h"
#include "platform/ServiceBaseUrl.h"
#include "platform/SettingsFile.h"


#ifndef HALCYONITE_DOWNLOAD_SERVER_BASE_URL
// Used only when the build has not defined the address itself.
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
    // With no usable address baseUrl stays empty, and the server is still returned.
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
    return notSetReason() + QStringLiteral(", so folder icons cannot download. ")
        + platform::ServiceAddressOption::howToSet(platform::ServiceBaseUrl::downloadServerKey);
}

DownloadedImageCache::Options DownloadServer::cacheOptions(const char* folder) const
{
    DownloadedImageCache::Options options;
    // Each cache gets a folder of its own, which matters because clearing a cache removes
    // everything in its folder.
    options.directory = applicationSupport / folder;
    options.baseUrl = baseUrl;
    options.trustedCertificates = trustedCertificates;
    options.transferTimeout = transferTimeout;
    options.downloadDeadline = downloadDeadline;
    return options;
}

} // namespace halcyonite
