#pragma once
// The cover pictures of the theme cards: one download cache in
// "<Application Support>/CoverImages", keyed by the theme's raw value. It
// loads and downloads at once when made, and asks for every cover again
// after a clear, so the cards fill by themselves.
//
// Until a downloaded cover is here (no download server set, a download on
// its way, or one that failed: a server set but down), a theme's cover is
// its own picture shipped with the application (":/covers/<theme>.png")
// when there is one, so a card never waits for a download that may not come
// and never goes blank.

#include "artwork/DownloadServer.h"
#include "artwork/DownloadedImageCache.h"
#include "settings/Theme.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <string_view>

namespace halcyonite {

class CoverImageManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool downloadsEnabled READ downloadsEnabled CONSTANT)
public:
    static constexpr const char* folderName = "CoverImages";
    static constexpr const char* providerName = "covers";

    struct Cover {
        Theme theme;
        std::string_view fileName;
    };
    static const std::array<Cover, 17>& coverFileNames();

    // Loads the cached covers and requests every cover.
    explicit CoverImageManager(const DownloadServer& server, QString bundledFolder = QStringLiteral(":/covers"),
                               QObject* parent = nullptr);

    bool downloadsEnabled() const { return cache_.downloadsEnabled(); }

    // The downloaded cover, else the bundled one, else a null image.
    QImage image(Theme theme) const;
    // Whether a cover may still come for a card that has none: a server is
    // set and the theme's download has not failed.
    Q_INVOKABLE bool coverPending(const QString& theme) const;
    // "image://covers/<theme>?r=<revision>", or empty when there is none.
    Q_INVOKABLE QString imageUrl(const QString& theme) const;

    // Cancels, forgets and removes every cover, then requests all again.
    // True when every file went.
    Q_INVOKABLE bool clearCoverCache();

    static QString addressPath(const Cover& cover);
    // The bundled cover by theme raw value, callable from any thread.
    std::function<QImage(const QString&)> bundledLookup() const;
    DownloadedImageCache& cache() { return cache_; }
    const DownloadedImageCache& cache() const { return cache_; }

signals:
    void imagesChanged();

private:
    void requestAllCovers();

    DownloadedImageCache cache_;
    QString bundledFolder_;
};

} // namespace halcyonite
