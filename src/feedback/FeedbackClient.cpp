#include "feedback/FeedbackClient.h"

#include "platform/ServiceBaseUrl.h"
#include "platform/SettingsFile.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <utility>

#ifndef HALCYONITE_FEEDBACK_SERVICE_BASE_URL
#define HALCYONITE_FEEDBACK_SERVICE_BASE_URL ""
#endif

namespace halcyonite {

namespace {

// The reply's body is never looked at; this much of it is buffered at most
// while it is thrown away.
constexpr qint64 replyBufferBytes = 4096;

QByteArray requestBody(const std::optional<QString>& email, const QString& category, const QString& message,
                       const std::optional<QString>& appVersion)
{
    QJsonObject body{{QStringLiteral("category"), category}, {QStringLiteral("message"), message}};
    if (email && !email->isEmpty())
        body.insert(QStringLiteral("email"), *email);
    if (appVersion)
        body.insert(QStringLiteral("appVersion"), *appVersion);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// The loopback is there with or without a network.
bool needsNetwork(const QUrl& url)
{
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return false;
    return !QHostAddress(host).isLoopback();
}

} // namespace

const char* FeedbackClient::buildDefaultBaseUrl()
{
    return HALCYONITE_FEEDBACK_SERVICE_BASE_URL;
}

FeedbackClient::FeedbackClient(const platform::SettingsFile& defaults, QObject* parent)
    : FeedbackClient(defaults, Options{}, parent)
{}

FeedbackClient::FeedbackClient(const platform::SettingsFile& defaults, Options options, QObject* parent)
    : QObject(parent), defaults_(defaults), options_(std::move(options)), network_(this), reachability_(this)
{
    // No cache is set on the manager, so nothing reaches the disk; cookies
    // and credentials are neither kept nor sent (see submit()).
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    connect(&reachability_, &platform::NetworkReachability::stateChanged, this, [this](auto state) {
        if (state != platform::NetworkReachability::State::offline)
            sendWaitingPosts();
    });
}

FeedbackClient::~FeedbackClient()
{
    for (QNetworkReply* reply : network_.findChildren<QNetworkReply*>()) {
        reply->disconnect(this);
        reply->abort();
    }
}

FeedbackClient& FeedbackClient::shared()
{
    static QPointer<FeedbackClient> client;
    if (!client)
        client = new FeedbackClient(platform::SettingsFile::standard(), QCoreApplication::instance());
    return *client;
}

void FeedbackClient::deliverLater(Outcome outcome, Completion done)
{
    QMetaObject::invokeMethod(
        this, [outcome = std::move(outcome), done = std::move(done)] { done(outcome); }, Qt::QueuedConnection);
}

QUrl FeedbackClient::endpoint() const
{
    const auto base = platform::ServiceBaseUrl::read(defaults_, platform::ServiceBaseUrl::feedbackServiceKey,
                                                     options_.buildDefaultBaseUrl);
    return base ? QUrl(*base + QLatin1String(endpointPath), QUrl::StrictMode) : QUrl();
}

std::optional<FeedbackClientError> FeedbackClient::addressError() const
{
    if (endpoint().isValid())
        return std::nullopt;
    if (!platform::ServiceBaseUrl::isNamed(defaults_, platform::ServiceBaseUrl::feedbackServiceKey,
                                           options_.buildDefaultBaseUrl))
        return FeedbackClientError::notSet();
    return FeedbackClientError::configuration();
}

void FeedbackClient::submit(const std::optional<QString>& email, const QString& category, const QString& message,
                            const std::optional<QString>& appVersion, Completion done)
{
    const QUrl url = endpoint();
    if (!url.isValid()) {
        deliverLater(*addressError(), std::move(done));
        return;
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // A followed 301 or 302 would turn the POST into a GET and lose the
    // message while the outcome looked normal: a redirect is the server's
    // error.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    if (!options_.trustedCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(options_.trustedCertificates);
        request.setSslConfiguration(tls);
    }

    QByteArray body = requestBody(email, category, message, appVersion);
    if (needsNetwork(url) && reachability_.state() == platform::NetworkReachability::State::offline) {
        waiting_.push_back({std::move(request), std::move(body), std::move(done)});
        return;
    }
    send(request, body, std::move(done));
}

void FeedbackClient::sendWaitingPosts()
{
    std::vector<WaitingPost> posts = std::exchange(waiting_, {});
    for (WaitingPost& post : posts)
        send(post.request, post.body, std::move(post.done));
}

void FeedbackClient::send(const QNetworkRequest& request, const QByteArray& body, Completion done)
{
    QNetworkReply* reply = network_.post(request, body);
    reply->setReadBufferSize(replyBufferBytes);
    connect(reply, &QNetworkReply::readyRead, reply, [reply] { reply->skip(reply->bytesAvailable()); });
    // The deadline runs from here, not from submit(), and covers the reply's
    // body too: a time-out that only measures silence never ends a body that
    // drips or never ends. Aborting finishes the reply with an error, which
    // below outweighs an accepting status that came before it.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(options_.deadline);
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            done(FeedbackClientError::network(reply->errorString()));
            return;
        }
        const qint64 code = status.toLongLong();
        if (code < 200 || code > 299)
            done(FeedbackClientError::server(code));
        else if (reply->error() != QNetworkReply::NoError)
            // An accepting status whose reply broke off or was cut at the
            // deadline: the post did not end as it should have.
            done(FeedbackClientError::network(reply->errorString()));
        else
            done(std::nullopt);
    });
}

} // namespace halcyonite
