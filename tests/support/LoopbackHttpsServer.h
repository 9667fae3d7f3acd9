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
    // `address`: an IPv4 address to listen on instead of 127.0.0.1, one the
    // test has put on a device (NetworkNamespace::serviceAddress).
    explicit LoopbackHttpsServer(const QString& address = QStringLiteral("127.0.0.1"));
    ~LoopbackHttpsServer();
    LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
    LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

    // Whether the server runs; why not in error().
    bool ok() const { return port_ > 0; }
    QString error() const { return error_; }

    // "https://<address>:<port>"
    QString baseUrl() const;
    QList<QSslCertificate> certificates() const { return certificates_; }

    // GETs and POSTs of `path` (with its query) answer `status` and `body`,
    // the body after `delaySeconds`, with `headers` ("Location: /x") besides
    // the usual ones. A path ending in "?*" answers that path with any query,
    // after the exact routes.
    void route(const QString& path, int status, const QByteArray& body, double delaySeconds = 0,
               const QStringList& headers = {});
    // The body is `piece` `times` times over, sent with its Content-Length or,
    // without one, ended by closing the connection: for clients that cap what
    // they read.
    void routeRepeated(const QString& path, int status, const QByteArray& piece, int times, bool declareLength);
    // The body is `piece` over and over without end, in chunks (no
    // Content-Length), `pauseSeconds` apart: a reply that drips or floods
    // for as long as the client listens, for clients' whole-request bounds.
    void routeEndless(const QString& path, int status, const QByteArray& piece, double pauseSeconds);
    // The body's full Content-Length is announced but only its first
    // `sent` bytes come before the connection closes (or, with `reset`, is
    // reset): a truncated answer.
    void routeCut(const QString& path, int status, const QByteArray& body, int sent, bool reset = false);
    // Requests of `path` are never answered, for clients' time-outs.
    void routeSilent(const QString& path);
    // Answers wait until release().
    void hold();
    void release();

    // Paths requested so far, in arrival order ("GET /covers/a.png").
    QStringList requests();
    // A POST as the server received it: its Content-Type, its body, and the
    // body as Python's json module read it, written again with sorted keys
    // and without ASCII escapes (empty when it was no JSON).
    struct Post {
        QString contentType;
        QByteArray body;
        QString json;
    };
    // The POSTs so far, in arrival order.
    QList<Post> posts();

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
    QList<Post> posts_;
    qsizetype taken_ = 0;
    int acknowledgements_ = 0;
    QString address_;
    int port_ = 0;
    QString error_;
};

} // namespace halcyonite::test
