#pragma once
// The download server of folder icons and covers, as the two caches reach
// it: the base URL from the user defaults ("download_server_base_url") over
// the build's default, which this build leaves empty, so nothing downloads
// until one is set.

#include "artwork/DownloadedImageCache.h"

#include <QList>
#include <QSslCertificate>
#include <QString>

#include <chrono>
#include <filesystem>

namespace halcyonite {

namespace platform {
class SettingsFile;
}

struct DownloadServer {
    // The base URL checked; empty when none is set or it is refused.
    QString baseUrl;
    // Certificates to trust instead of the system's; tests only.
    QList<QSslCertificate> trustedCertificates;
    std::chrono::milliseconds transferTimeout = DownloadedImageCache::defaultTransferTimeout;
    std::chrono::milliseconds downloadDeadline = DownloadedImageCache::defaultDownloadDeadline;
    // The folder under which "FolderIcons" and "CoverImages" lie.
    std::filesystem::path applicationSupport;

    // From the user defaults and Paths::applicationSupport().
    static DownloadServer standard(const platform::SettingsFile& defaults);
    static const char* buildDefaultBaseUrl();

    // What the folders page and the guide say while no server is set: the
    // whole line, with how to set one (the program's own option, as its
    // help says: the settings file is no file to edit by hand), and the
    // short reason a disabled apply action gives.
    static QString notSetNotice();
    static QString notSetReason();

    // A cache in the folder of that name under applicationSupport.
    DownloadedImageCache::Options cacheOptions(const char* folder) const;
};

} // namespace halcyonite
