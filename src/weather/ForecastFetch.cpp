/*
 * Carries one network reply to a single result. The body is gathered under a size cap as it
 * arrives, the finished reply is judged by status, transfer error and decoding, and each outcome,
 * the time-out included, ends in deliver. That clears the callback, stops the transfer, schedules
 * deletion and then makes the call, so later events find nothing left to report.
 */
#include "weather/ForecastFetch.h"

#include "weather/ForecastReply.h"

#include <QNetworkReply>

namespace halcyonite {

ForecastFetch::ForecastFetch(QNetworkReply* reply, const OpenMeteoWeatherClient::Options& options,
                             OpenMeteoWeatherClient::Callback done, QObject* parent)
    : QObject(parent), reply_(reply), done_(std::move(done)), maxBodyBytes_(options.maxBodyBytes)
{
    timeout_.setSingleShot(true);
    // Without a reply there is nothing to time or listen to; failed() queues the outcome itself.
    if (!reply_)
        return;
    reply_->setParent(this);
    connect(reply_, &QNetworkReply::readyRead, this, &ForecastFetch::readAvailable);
    connect(reply_, &QNetworkReply::finished, this, &ForecastFetch::replyFinished);
    connect(&timeout_, &QTimer::timeout, this, [this] { deliver(ForecastError::timedOut()); });
    // Started once and not restarted by incoming data, so it limits the whole transfer, not the
    // gaps between reads.
    timeout_.start(options.timeout);
}

ForecastFetch::~ForecastFetch()
{
    done_ = nullptr;
    stopTransfer();
}

ForecastFetch* ForecastFetch::failed(const ForecastError& failure, OpenMeteoWeatherClient::Callback done,
                                     QObject* parent)
{
    auto* fetch = new ForecastFetch(nullptr, {}, std::move(done), parent);
    // Queued so that the caller has the returned pointer before the callback runs. With fetch as
    // context, the call is dropped if the object is destroyed first.
    QMetaObject::invokeMethod(
        fetch, [fetch, failure] { fetch->deliver(failure); }, Qt::QueuedConnection);
    return fetch;
}

void ForecastFetch::cancel()
{
    done_ = nullptr;
    stopTransfer();
    deleteLater();
}

void ForecastFetch::stopTransfer()
{
    timeout_.stop();
    if (!reply_)
        return;
    // Aborting finishes the reply at once; nothing of it may reach us now.
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    // Deferred, because this can run inside a signal that the reply itself is emitting.
    reply->deleteLater();
}

void ForecastFetch::readAvailable()
{
    if (!reply_)
        return;
    const qint64 declared = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // A missing length header reads as 0, so the running total decides. With a cap of 1000, 900
    // bytes held and 150 waiting make 1050 and fail; exactly 1000 passes.
    if (declared > maxBodyBytes_ || body_.size() + reply_->bytesAvailable() > maxBodyBytes_) {
        deliver(ForecastError::invalidResponse());
        return;
    }
    body_ += reply_->readAll();
}

void ForecastFetch::replyFinished()
{
    if (!reply_)
        return;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means no HTTP response came. The status is judged before error(), since Qt reports
    // a 404 as an error too and it would otherwise pass for a transport failure.
    if (!status.isValid()) {
        deliver(ForecastError{ForecastError::Kind::transport, reply_->errorString()});
        return;
    }
    const int code = status.toInt();
    if (code < 200 || code > 299) {
        deliver(ForecastError::invalidResponse());
        return;
    }
    if (reply_->error() != QNetworkReply::NoError) {
        // A 2xx whose transfer broke off: the body is incomplete.
        deliver(ForecastError{ForecastError::Kind::transport, reply_->errorString()});
        return;
    }
    readAvailable();
    // The last read may have gone over the cap and delivered already, which clears done_.
    if (!done_)
        return;
    const auto decoded = decodeForecastReply(std::string_view(body_.constData(), std::size_t(body_.size())));
    if (!decoded)
        deliver(ForecastError{ForecastError::Kind::undecodable, QString::fromStdString(decoded.error().describe())});
    else
        deliver(*decoded);
}

void ForecastFetch::deliver(const ForecastResult& result)
{
    // Taken out first and called last: by then the transfer is stopped, and no member is touched
    // after the callback returns.
    auto done = std::move(done_);
    done_ = nullptr;
    stopTransfer();
    deleteLater();
    if (done)
        done(result);
}

} // namespace halcyonite
