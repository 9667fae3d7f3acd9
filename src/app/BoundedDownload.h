#pragma once
// One HTTPS GET whose body goes into a sink and may not pass a bound: the
// update feed (at most 1 MiB) and an update (exactly the length its feed
// lists). The transfer stops as soon as the body passes the bound, announced
// or not; a server that sends nothing for `stallTimeout` is given up.
//
// Delivers once, from the event loop: no error, or why not as a sentence.
// Destroying it first aborts the transfer and delivers nothing.

#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

namespace halcyonite {

class BoundedDownload : public QObject {
    Q_OBJECT
public:
    struct Limits {
        qint64 maximum = 0;
        // The body must be exactly `maximum` bytes.
        bool exact = false;
        std::chrono::milliseconds stallTimeout{30000};
    };
    using Done = std::function<void(const std::optional<QString>& error)>;

    BoundedDownload(QNetworkAccessManager& network, QNetworkRequest request, QIODevice& sink, Limits limits, Done done,
                    QObject* parent = nullptr);
    ~BoundedDownload() override;

private:
    void readAvailable();
    void replyFinished();
    void failWithStatus(int status);
    void fail(const QString& error);
    void deliver(const std::optional<QString>& error);

    QPointer<QNetworkReply> reply_;
    QIODevice& sink_;
    Limits limits_;
    Done done_;
    qint64 received_ = 0;
};

} // namespace halcyonite
