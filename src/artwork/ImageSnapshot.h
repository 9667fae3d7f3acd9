#pragma once
// The published pictures of a download cache as image providers see them:
// QML may ask for a picture from its loader threads, so the provider reads a
// copy kept under a lock instead of the cache's own table.

#include <QHash>
#include <QImage>
#include <QString>

#include <mutex>

namespace halcyonite {

class ImageSnapshot {
public:
    QImage image(const QString& key) const
    {
        std::lock_guard lock(mutex_);
        return images_.value(key);
    }
    void set(const QString& key, const QImage& image)
    {
        std::lock_guard lock(mutex_);
        images_.insert(key, image);
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        images_.clear();
    }

private:
    mutable std::mutex mutex_;
    QHash<QString, QImage> images_;
};

} // namespace halcyonite
