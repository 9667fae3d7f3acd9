#pragma once
// A feedback service for tests: a loopback HTTPS server that answers
// "/api/feedback", user defaults in a temporary home that point
// "feedback_service_base_url" at it, and clients that trust its certificate.

#include "feedback/FeedbackClient.h"
#include "platform/ServiceBaseUrl.h"
#include "platform/SettingsFile.h"
#include "support/LoopbackHttpsServer.h"
#include "support/TempHome.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace halcyonite::testing {

class FeedbackService {
public:
    // `address`: where the server listens (see LoopbackHttpsServer).
    explicit FeedbackService(const QString& address = QStringLiteral("127.0.0.1")) : server(address)
    {
        if (server.ok())
            setBaseUrl(server.baseUrl());
    }

    void setBaseUrl(const QString& text)
    {
        defaults.setString(platform::ServiceBaseUrl::feedbackServiceKey, text.toStdString());
    }

    // Answers every post with `status`.
    void answer(int status, const QStringList& headers = {})
    {
        server.route(QString::fromLatin1(FeedbackClient::endpointPath), status, "{\"ok\":true}", 0, headers);
    }

    std::unique_ptr<FeedbackClient> client(std::chrono::milliseconds deadline = std::chrono::seconds(15))
    {
        FeedbackClient::Options options;
        options.trustedCertificates = server.certificates();
        options.deadline = deadline;
        return std::make_unique<FeedbackClient>(defaults, options);
    }

    // The last post as the server's Python side read it.
    QJsonObject lastPost()
    {
        const auto posts = server.posts();
        return posts.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(posts.last().json.toUtf8()).object();
    }

    test::TempHome home;
    platform::SettingsFile defaults{std::filesystem::path(home.configHome().toStdString()) / "settings.plist"};
    test::LoopbackHttpsServer server;
};

// Runs the event loop until `done` holds (or 30 s pass); whether it held.
inline bool spinUntil(const std::function<bool()>& done, int ms = 30000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

} // namespace halcyonite::testing
