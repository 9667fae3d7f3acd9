#pragma once
// Sends one feedback message to the feedback service: a POST of a small JSON
// object to <base URL>/api/feedback, where the base URL is the user default
// "feedback_service_base_url" over the build's default (empty in this build,
// so every post ends in "no service is set" until one is set; an address
// that is set and refused is a configuration error).
//
// One client serves the application (shared()). It keeps nothing between
// posts: no disk cache, no cookies, no credentials, no queue, no retry. The
// outcome of a post reaches the caller's completion on the GUI thread, always
// after submit() has returned: nothing (accepted) or one FeedbackClientError.
//
// A post made while the machine is offline (platform::NetworkReachability)
// waits for the network instead of failing at once, and is sent when it
// returns; its time-out starts only then. A service on the loopback needs no
// network and is never waited for; where reachability is unknown, posts go at
// once.
//
// The client owns each post, waiting or sent, until it ends, so a caller that
// goes away mid-post leaves the post to run to its end; a caller that can go
// away guards its completion (the sheet's model captures a QPointer to
// itself). Nothing of the message or the address is ever logged.

#include "feedback/FeedbackClientError.h"
#include "platform/NetworkReachability.h"

#include <QList>
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace halcyonite {

namespace platform {
class SettingsFile;
}

class FeedbackClient : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one client serves the application")

public:
    struct Options {
        // Certificates to trust instead of the system's; tests only.
        QList<QSslCertificate> trustedCertificates;
        // Bounds the whole post from the moment it is sent, whatever the
        // server does (keeps quiet, drips its reply a byte at a time, sends
        // a body without end): past it the post ends in the network error,
        // so the sheet never shows "Sending..." for longer.
        std::chrono::milliseconds deadline{15000};
        // The base URL when the user defaults name none.
        std::string buildDefaultBaseUrl = FeedbackClient::buildDefaultBaseUrl();
    };

    // Nothing when the service accepted the feedback.
    using Outcome = std::optional<FeedbackClientError>;
    using Completion = std::function<void(const Outcome&)>;

    static constexpr const char* endpointPath = "/api/feedback";

    explicit FeedbackClient(const platform::SettingsFile& defaults, QObject* parent = nullptr);
    FeedbackClient(const platform::SettingsFile& defaults, Options options, QObject* parent = nullptr);
    // Posts still running or waiting end with the client, and their
    // completions are not called.
    ~FeedbackClient() override;

    // The application's client, made on first use with the standard user
    // defaults and owned by the application object.
    static FeedbackClient& shared();
    static const char* buildDefaultBaseUrl();

    // Why no post can go out with the address as it is now (none is set,
    // or the one set is refused); nothing when posts can be made. Read
    // afresh each time: the address is a setting.
    std::optional<FeedbackClientError> addressError() const;

    // `email` is sent when given and not empty, `appVersion` when given.
    void submit(const std::optional<QString>& email, const QString& category, const QString& message,
                const std::optional<QString>& appVersion, Completion done);

private:
    struct WaitingPost {
        QNetworkRequest request;
        QByteArray body;
        Completion done;
    };

    QUrl endpoint() const;
    void deliverLater(Outcome outcome, Completion done);
    void send(const QNetworkRequest& request, const QByteArray& body, Completion done);
    void sendWaitingPosts();

    const platform::SettingsFile& defaults_;
    Options options_;
    QNetworkAccessManager network_;
    platform::NetworkReachability reachability_;
    // Posts made while offline, in the order they were made.
    std::vector<WaitingPost> waiting_;
};

} // namespace halcyonite
