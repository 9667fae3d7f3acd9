/*
 * Streams the body of one GET into the sink while counting its bytes against the limit. The
 * reply's signals drive it: the headers are checked first, each arriving piece is counted and
 * written, and the end of the transfer decides between success and an error. Every outcome passes
 * through deliver(), which empties done_, and the read and finish handlers take an empty done_ to
 * mean that the download is over.
 */
#include "app/BoundedDownload.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace halcyonite {

BoundedDownload::BoundedDownload(QNetworkAccessManager& network, QNetworkRequest request, QIODevice& sink,
                                 Limits limits, Done done, QObject* parent)
    : QObject(parent), sink_(sink), limits_(limits), done_(std::move(done))
{
    // Redirects are followed only to addresses as safe (https stays https).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Qt restarts this timeout whenever bytes move, so it limits silence and not the length of the
    // whole transfer.
    request.setTransferTimeout(static_cast<int>(limits_.stallTimeout.count()));
    reply_ = network.get(request);
    reply_->setParent(this);
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() != 200) {
            failWithStatus(status.toInt());
            return;
        }
        const QVariant declared = reply_->header(QNetworkRequest::ContentLengthHeader);
        // A reply may come without a declared length; then the count in readAvailable() alone
        // keeps the bound.
        if (!declared.isValid())
            return;
        const qint64 length = declared.toLongLong();
        // With a maximum of 1000, a declared 1001 fails in either mode, and 999 fails only when
        // the length must be exact.
        if (length > limits_.maximum || (limits_.exact && length != limits_.maximum))
            fail(limits_.exact ? QStringLiteral("The server announced %1 bytes where the feed lists %2.")
                                     .arg(length)
                                     .arg(limits_.maximum)
                               : QStringLiteral("The server announced %1 bytes, more than the %2 allowed.")
                                     .arg(length)
                                     .arg(limits_.maximum));
    });
    connect(reply_, &QNetworkReply::readyRead, this, &BoundedDownload::readAvailable);
    connect(reply_, &QNetworkReply::finished, this, &BoundedDownload::replyFinished);
}

BoundedDownload::~BoundedDownload()
{
    done_ = nullptr;
    if (reply_) {
        // Disconnecting comes first because abort() emits finished, which would call back into an
        // object being destroyed.
        reply_->disconnect(this);
        reply_->abort();
    }
}

void BoundedDownload::readAvailable()
{
    if (!reply_ || !done_)
        return;
    const QByteArray piece = reply_->readAll();
    received_ += piece.size();
    // Checked before the write, so the sink never receives more than the maximum; pieces written
    // earlier stay in it after a failure.
    if (received_ > limits_.maximum) {
        fail(QStringLiteral("The server sent more than the %1 bytes expected.").arg(limits_.maximum));
        return;
    }
    if (sink_.write(piece) != piece.size())
        fail(QStringLiteral("The download could not be written: %1").arg(sink_.errorString()));
}

void BoundedDownload::replyFinished()
{
    if (!reply_ || !done_)
        return;
    // Fetches what is still buffered. This can itself fail and deliver, hence the second look at
    // done_.
    readAvailable();
    if (!done_)
        return;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status no HTTP answer came, and the network error is all there is to report. With
    // one, a status other than 200 is reported first, since Qt also sets an error for answers such
    // as 404.
    if (reply_->error() != QNetworkReply::NoError && !status.isValid()) {
        fail(reply_->errorString());
        return;
    }
    if (status.toInt() != 200) {
        failWithStatus(status.toInt());
        return;
    }
    if (reply_->error() != QNetworkReply::NoError) {
        fail(reply_->errorString());
        return;
    }
    if (limits_.exact && received_ != limits_.maximum) {
        fail(QStringLiteral("The server sent %1 bytes where %2 were expected.").arg(received_).arg(limits_.maximum));
        return;
    }
    deliver(std::nullopt);
}

void BoundedDownload::failWithStatus(int status)
{
    fail(QStringLiteral("The server answered %1 for %2.").arg(status).arg(reply_->url().toDisplayString()));
}

void BoundedDownload::fail(const QString& error)
{
    deliver(error);
}

void BoundedDownload::deliver(const std::optional<QString>& error)
{
    // Taking done_ out first makes a second delivery impossible. The reply is released with
    // deleteLater() because this often runs inside one of its own signals.
    Done done = std::move(done_);
    done_ = nullptr;
    if (reply_) {
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (done)
        QMetaObject::invokeMethod(
            this, [done, error] { done(error); }, Qt::QueuedConnection);
}

} // namespace halcyonite
