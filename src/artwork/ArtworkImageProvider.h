#pragma once
// QML's way to the cached pictures: "image://folder-icons/<id>?r=<n>" and
// "image://covers/<theme>?r=<n>". The query is a revision the managers
// raise when they publish a new picture, so a bound Image loads it again;
// the provider ignores it. QML may call from its loader threads, so the
// provider reads a locked snapshot through `lookup`, never a manager.

#include <QImage>
#include <QQuickImageProvider>
#include <QString>

#include <functional>

namespace halcyonite {

class CoverImageManager;
class FolderIconManager;

class ArtworkImageProvider : public QQuickImageProvider {
public:
    using Lookup = std::function<QImage(const QString& key)>;

    explicit ArtworkImageProvider(Lookup lookup);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    static ArtworkImageProvider* forFolderIcons(const FolderIconManager& manager);
    static ArtworkImageProvider* forCovers(const CoverImageManager& manager);

private:
    Lookup lookup_;
};

} // namespace halcyonite
