/*
 * Drives a Python HTTPS server as a child process, with one line of text per command on its input
 * and per event on its output. The route, hold and release calls go through command(), which
 * blocks until one more "ok" has been counted. readLines() alone parses that output and sorts
 * ports, acknowledgements, requests and posts into the members, so requests that come while a
 * command waits are kept. The object is usable once the constructor has seen both the port and the
 * certificate.
 */
#include "support/LoopbackHttpsServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

namespace halcyonite::test {

namespace {

// "-" marks an empty value: a blank last field would be lost when readLines() trims the line,
// leaving parsePost() two parts.
QByteArray fromField(const QByteArray& field)
{
    return field == "-" ? QByteArray() : QByteArray::fromBase64(field);
}

// "<base64 Content-Type> <base64 body> <base64 JSON>", "-" for nothing.
LoopbackHttpsServer::Post parsePost(const QByteArray& fields)
{
    const QList<QByteArray> parts = fields.split(' ');
    LoopbackHttpsServer::Post post;
    if (parts.size() != 3)
        return post;
    post.contentType = QString::fromUtf8(fromField(parts[0]));
    post.body = fromField(parts[1]);
    post.json = QString::fromUtf8(fromField(parts[2]));
    return post;
}

} // namespace

LoopbackHttpsServer::LoopbackHttpsServer(const QString& address) : address_(address)
{
    // Keeps error text out of the lines that readLines() parses.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(
        "python3",
        {QStringLiteral(HALCYONITE_SOURCE_DIR "/tests/support/loopback_https_server.py"), dir_.path(), address_});
    if (!process_.waitForStarted(10000)) {
        error_ = "python3 did not start: " + process_.errorString();
        return;
    }
    QDeadlineTimer deadline(30000);
    // Short waits let the loop notice soon that the child has died.
    while (port_ == 0 && !deadline.hasExpired() && process_.state() == QProcess::Running)
        readLines(100);
    if (port_ == 0) {
        error_ = "the server did not start: " + QString::fromUtf8(process_.readAllStandardError());
        return;
    }
    QFile cert(dir_.filePath("cert.pem"));
    if (cert.open(QIODevice::ReadOnly))
        certificates_ = QSslCertificate::fromData(cert.readAll(), QSsl::Pem);
    if (certificates_.isEmpty()) {
        error_ = "no certificate";
        // ok() looks at the port alone.
        port_ = 0;
    }
}

LoopbackHttpsServer::~LoopbackHttpsServer()
{
    if (process_.state() == QProcess::Running) {
        process_.write("release\nquit\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

QString LoopbackHttpsServer::baseUrl() const
{
    return QStringLiteral("https://%1:%2").arg(address_).arg(port_);
}

void LoopbackHttpsServer::readLines(int waitMs)
{
    // Waits only when no whole line is buffered; a partial line stays there for the next call.
    if (!process_.canReadLine())
        process_.waitForReadyRead(waitMs);
    while (process_.canReadLine()) {
        const QByteArray line = process_.readLine().trimmed();
        if (line.startsWith("port "))
            port_ = line.mid(5).toInt();
        else if (line == "ok")
            ++acknowledgements_;
        else if (line.startsWith("request "))
            requests_ << QString::fromUtf8(line.mid(8));
        else if (line.startsWith("posted "))
            posts_ << parsePost(line.mid(7));
    }
}

void LoopbackHttpsServer::command(const QByteArray& line)
{
    // With 3 acknowledgements counted this waits for the 4th, and gives up after 10 seconds or
    // when the server exits.
    const int expected = acknowledgements_ + 1;
    process_.write(line + "\n");
    process_.waitForBytesWritten(5000);
    QDeadlineTimer deadline(10000);
    while (acknowledgements_ < expected && !deadline.hasExpired() && process_.state() == QProcess::Running)
        readLines(50);
}

void LoopbackHttpsServer::route(const QString& path, int status, const QByteArray& body, double delaySeconds,
                                const QStringList& headers)
{
    // For example, "/a", 200, "hi" and 0.5 give "route /a 200 0.500 aGk=". Base64 keeps blanks and
    // line breaks out of the line; the path goes as it is, so it must hold neither.
    QByteArray line = "route " + path.toUtf8() + ' ' + QByteArray::number(status) + ' '
        + QByteArray::number(delaySeconds, 'f', 3) + ' ' + (body.isEmpty() ? QByteArray("-") : body.toBase64());
    for (const QString& header : headers)
        line += " header=" + header.toUtf8().toBase64();
    command(line);
}

void LoopbackHttpsServer::routeRepeated(const QString& path, int status, const QByteArray& piece, int times,
                                        bool declareLength)
{
    // The piece crosses the pipe once, with its count beside it, however large the body.
    command("route " + path.toUtf8() + ' ' + QByteArray::number(status) + " 0 "
            + (piece.isEmpty() ? QByteArray("-") : piece.toBase64()) + " repeat=" + QByteArray::number(times)
            + (declareLength ? "" : " length=no"));
}

void LoopbackHttpsServer::routeEndless(const QString& path, int status, const QByteArray& piece, double pauseSeconds)
{
    command("route " + path.toUtf8() + ' ' + QByteArray::number(status) + " 0 " + piece.toBase64()
            + " endless=" + QByteArray::number(pauseSeconds, 'f', 3));
}

void LoopbackHttpsServer::routeCut(const QString& path, int status, const QByteArray& body, int sent, bool reset)
{
    command("route " + path.toUtf8() + ' ' + QByteArray::number(status) + " 0 " + body.toBase64()
            + " cut=" + QByteArray::number(sent) + (reset ? " reset=yes" : ""));
}

void LoopbackHttpsServer::routeSilent(const QString& path)
{
    command("silent " + path.toUtf8());
}

void LoopbackHttpsServer::hold()
{
    command("hold");
}

void LoopbackHttpsServer::release()
{
    command("release");
}

QStringList LoopbackHttpsServer::requests()
{
    readLines(0);
    return requests_;
}

QList<LoopbackHttpsServer::Post> LoopbackHttpsServer::posts()
{
    readLines(0);
    return posts_;
}

bool LoopbackHttpsServer::waitForRequests(int count, int ms)
{
    QDeadlineTimer deadline(ms);
    while (requests().size() < count && !deadline.hasExpired()) {
        // Lets a client living in this thread send its requests; blocking in readLines() alone
        // would starve it.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        readLines(10);
    }
    return requests_.size() >= count;
}

std::optional<QString> LoopbackHttpsServer::takeRequest(int ms)
{
    // taken_ is the index of the next request: at 2 this waits for 3 in all and returns
    // requests_.at(2).
    if (!waitForRequests(int(taken_) + 1, ms))
        return std::nullopt;
    return requests_.at(taken_++);
}

} // namespace halcyonite::test
