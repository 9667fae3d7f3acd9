#include "artwork/DownloadServer.h"

#include "platform/Paths.h"
#include "platform/ServiceBaseUrl.h"

#ifndef HALCYONITE_DOWNLOAD_SERVER_BASE_URL
#define HALCYONITE_DOWNLOAD_SERVER_BASE_URL ""
#endif

namespace halcyonite {

const char* DownloadServer::buildDefaultBaseUrl()
{
    return HALCYONITE_DOWNLOAD_SERVER_BASE_URL;
}

DownloadServer DownloadServer::standard(const platform::UserDefaults& defaults)
{
    DownloadServer server;
    auto base = platform::ServiceBaseUrl::read(defaults, platform::ServiceBaseUrl::downloadServerKey,
                                               buildDefaultBaseUrl());
    if (base)
        server.baseUrl = *base;
    server.applicationSupport = platform::Paths::applicationSupport();
    return server;
}

DownloadedImageCache::Options DownloadServer::cacheOptions(const char* folder) const
{
    DownloadedImageCache::Options options;
    options.directory = applicationSupport / folder;
    options.baseUrl = baseUrl;
    options.trustedCertificates = trustedCertificates;
    options.transferTimeout = transferTimeout;
    return options;
}

} // namespace halcyonite
