#pragma once

// The other side of a network client's test: an HTTPS server on 127.0.0.1
// (loopback_https_server.py) with a certificate made by openssl at start.
// The client under test trusts certificates() and nothing else. Routes,
// holding answers back and the list of requests seen are driven from here.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace halcyonite::test {

class LoopbackHttpsServer {
public:
    LoopbackHttpsServer();
    ~LoopbackHttpsServer();
    LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
    LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

    // Whether the server runs; why not in error().
    bool ok() const { return port_ > 0; }
    QString error() const { return error_; }

    // "https://127.0.0.1:<port>"
    QString baseUrl() const;
    QList<QSslCertificate> certificates() const { return certificates_; }

    // GETs of `path` (with its query) answer `status` and `body`, the body
    // after `delaySeconds`. A path ending in "?*" answers that path with any
    // query, after the exact routes.
    void route(const QString& path, int status, const QByteArray& body, double delaySeconds = 0);
    // The body is `piece` `times` times over, sent with its Content-Length or,
    // without one, ended by closing the connection: for clients that cap what
    // they read.
    void routeRepeated(const QString& path, int status, const QByteArray& piece, int times, bool declareLength);
    // GETs of `path` are never answered, for clients' time-outs.
    void routeSilent(const QString& path);
    // Answers wait until release().
    void hold();
    void release();

    // Paths requested so far, in arrival order ("GET /covers/a.png").
    QStringList requests();
    // Runs the event loop until `count` requests have come or `ms` passed.
    bool waitForRequests(int count, int ms = 10000);
    // The first request not taken yet, waiting up to `ms` for it with the
    // event loop running; nothing when none came.
    std::optional<QString> takeRequest(int ms = 10000);

private:
    void command(const QByteArray& line);
    void readLines(int waitMs);

    QTemporaryDir dir_;
    QProcess process_;
    QList<QSslCertificate> certificates_;
    QStringList requests_;
    qsizetype taken_ = 0;
    int acknowledgements_ = 0;
    int port_ = 0;
    QString error_;
};

} // namespace halcyonite::test
