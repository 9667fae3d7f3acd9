// The feedback client against a real HTTPS server on a loopback port, whose
// Python side reads each posted body with its own json module.

#include "FeedbackService.h"

#include "feedback/FeedbackClientError.h"
#include "platform/ServiceAddressOption.h"
#include "platform/ServiceBaseUrl.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <optional>

namespace halcyonite::testing {
namespace {

using namespace std::chrono_literals;
using Kind = FeedbackClientError::Kind;

// An empty outcome means the post was accepted, which is also how a fresh value looks, so
// delivered is needed to tell success from no answer yet.
struct Posted {
    bool delivered = false;
    FeedbackClient::Outcome outcome;
};

// Submits one post and runs the event loop until its callback has stored the outcome, so the tests
// can read as straight-line code. The defaults suit tests that care about the outcome and not
// about the texts.
Posted post(FeedbackClient& client, const std::optional<QString>& email = std::nullopt,
            const QString& category = "general", const QString& message = "Hello",
            const std::optional<QString>& appVersion = std::nullopt)
{
    Posted posted;
    bool returned = false;
    client.submit(email, category, message, appVersion, [&](const FeedbackClient::Outcome& outcome) {
        // The outcome never arrives before submit() has returned.
        EXPECT_TRUE(returned);
        posted.delivered = true;
        posted.outcome = outcome;
    });
    // Set after submit() comes back, so a callback run from inside submit() would still see false
    // and fail the expectation in the lambda.
    returned = true;
    // The reply can arrive only while an event loop runs, which spinUntil provides. This is EXPECT
    // and not ASSERT because a fatal assertion cannot be used in a function that returns a value.
    EXPECT_TRUE(spinUntil([&] { return posted.delivered; })) << "no outcome";
    return posted;
}

TEST(FeedbackClientErrorTest, DescriptionsAreTheSheetsTexts)
{
    EXPECT_EQ(FeedbackClientError::server(500).description().toStdString(),
              "Server error (500). Please try again later.");
    // Five digits show that the number is written without a thousands separator.
    EXPECT_EQ(FeedbackClientError::server(12345).description().toStdString(),
              "Server error (12345). Please try again later.");
    // The detail passed in does not appear in the text the user reads.
    EXPECT_EQ(FeedbackClientError::network("Connection refused").description().toStdString(),
              "Unable to reach the server. Check your internet connection.");
    EXPECT_EQ(FeedbackClientError::configuration().description().toStdString(),
              "Feedback service is temporarily unavailable.");
}

class FeedbackClientTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test posts to a server that
    // did not start.
    void SetUp() override { ASSERT_TRUE(service.server.ok()) << service.server.error().toStdString(); }
    // GoogleTest builds a new fixture for each test, so every test starts with its own server,
    // settings and request log.
    FeedbackService service;
};

TEST_F(FeedbackClientTest, TheStatusDecidesTheOutcome)
{
    struct Case {
        int status;
        std::optional<Kind> kind;
    };
    // 200 and 299 are the two ends of the accepted range, and 300 is the first status beyond it.
    const Case cases[] = {
        {200, std::nullopt},      {201, std::nullopt},      {204, std::nullopt},      {299, std::nullopt},
        {300, Kind::serverError}, {404, Kind::serverError}, {500, Kind::serverError},
    };
    auto client = service.client();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        service.answer(c.status);
        const Posted posted = post(*client);
        // Fatal on a mismatch, because the lines below dereference the outcome whenever the case
        // expects an error.
        ASSERT_EQ(posted.outcome.has_value(), c.kind.has_value());
        if (c.kind) {
            EXPECT_EQ(posted.outcome->kind, *c.kind);
            EXPECT_EQ(posted.outcome->status, c.status);
            EXPECT_EQ(posted.outcome->description(),
                      QStringLiteral("Server error (%1). Please try again later.").arg(c.status));
        }
    }
    // One request per case, so a failing status such as 500 is not followed by a second try.
    EXPECT_EQ(service.server.requests().join(", ").toStdString(),
              QStringList(std::size(cases), QStringLiteral("POST /api/feedback")).join(", ").toStdString());
}

// A followed redirect would have sent the message on as a GET, or lost it.
TEST_F(FeedbackClientTest, ARedirectIsAServerErrorAndNothingFollowsIt)
{
    // The target is a working route on the same server, so a client that followed the redirect
    // would get a 200 and leave a fourth entry in the log.
    const QString elsewhere = service.server.baseUrl() + "/api/feedback-moved";
    service.server.route("/api/feedback-moved", 200, "moved here");
    auto client = service.client();
    // For 301 and 302 clients commonly switch to GET, while 307 keeps the method and body; none of
    // them may be followed.
    for (int status : {301, 302, 307}) {
        SCOPED_TRACE(status);
        service.answer(status, {"Location: " + elsewhere});
        const Posted posted = post(*client);
        ASSERT_TRUE(posted.outcome);
        EXPECT_EQ(posted.outcome->kind, Kind::serverError);
        EXPECT_EQ(posted.outcome->status, status);
    }
    // Waits for one request more than the three posts, giving a late follow-up the chance to reach
    // the log before it is compared.
    service.server.waitForRequests(4, 300);
    EXPECT_EQ(service.server.requests(), QStringList(3, QStringLiteral("POST /api/feedback")));
}

TEST_F(FeedbackClientTest, ARefusedConnectionIsTheNetworkError)
{
    // Listening without naming a port lets the system pick a free one; closing the socket then
    // leaves a port that refuses connections. The number has to be read before close(), since
    // serverPort() gives 0 when the socket is not listening.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    service.setBaseUrl(QStringLiteral("https://127.0.0.1:%1").arg(port));
    auto client = service.client();
    const Posted posted = post(*client);
    ASSERT_TRUE(posted.outcome);
    EXPECT_EQ(posted.outcome->kind, Kind::networkError);
    EXPECT_EQ(posted.outcome->description().toStdString(),
              "Unable to reach the server. Check your internet connection.");
}

// Without the time-out the sheet would show "Sending..." for as long as the
// server keeps quiet.
TEST_F(FeedbackClientTest, ASilentServerEndsInTheNetworkErrorAtTheTimeOut)
{
    service.server.routeSilent("/api/feedback");
    auto client = service.client(700ms);
    QElapsedTimer clock;
    clock.start();
    const Posted posted = post(*client);
    ASSERT_TRUE(posted.outcome);
    EXPECT_EQ(posted.outcome->kind, Kind::networkError);
    // The lower bound shows that the error came from the 700 ms deadline and not from an early
    // failure; the 100 ms of slack allows for a timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), 600);
    // The post did reach the server, so it was the missing reply that ended it.
    EXPECT_EQ(service.server.requests(), QStringList{"POST /api/feedback"});
}

// A reply that keeps coming, a byte now and then or a flood without end,
// never goes silent, so only a bound on the whole post ends it: at the
// deadline, in the network error, even after an accepting status.
TEST_F(FeedbackClientTest, AReplyWithoutEndEndsInTheNetworkErrorAtTheDeadline)
{
    struct Case {
        const char* what;
        QByteArray piece;
        double pauseSeconds;
    };
    // The 0.2 s pause is well below the 800 ms deadline, so a time-out that restarted with each
    // byte received would not fire. The flood has no pause at all and tests the same bound under
    // constant traffic.
    const Case cases[] = {
        {"one byte at a time", "x", 0.2},
        {"an endless flood", QByteArray(16 * 1024, 'y'), 0.0},
    };
    auto client = service.client(800ms);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.server.routeEndless("/api/feedback", 200, c.piece, c.pauseSeconds);
        const Posted posted = post(*client);
        // An empty outcome would mean success, and status 200 has been sent by then, so the client
        // must not report acceptance before the reply is complete.
        ASSERT_TRUE(posted.outcome) << "a post cut at the deadline counts as sent";
        EXPECT_EQ(posted.outcome->kind, Kind::networkError);
        EXPECT_EQ(posted.outcome->description().toStdString(),
                  "Unable to reach the server. Check your internet connection.");
    }
    EXPECT_EQ(service.server.requests(), QStringList(2, QStringLiteral("POST /api/feedback")));
}

TEST_F(FeedbackClientTest, ABaseUrlThatIsNotHttpsSendsNothing)
{
    // The second address has the live server's own host and port, leaving the scheme as what is
    // wrong with it; the third has the right scheme but no host.
    const QString cases[] = {
        "not a url",
        QStringLiteral("http://127.0.0.1:%1").arg(QUrl(service.server.baseUrl()).port()),
        "https://",
    };
    service.answer(200);
    // Made while the settings still hold the server's good address. The errors expected below
    // therefore depend on the client reading the address anew for each post.
    auto client = service.client();
    for (const QString& base : cases) {
        SCOPED_TRACE(base.toStdString());
        service.setBaseUrl(base);
        const Posted posted = post(*client);
        ASSERT_TRUE(posted.outcome);
        EXPECT_EQ(posted.outcome->kind, Kind::configurationError);
        EXPECT_EQ(posted.outcome->description().toStdString(), "Feedback service is temporarily unavailable.");
    }
    // A server named by the build alone is used when the user names none.
    service.defaults.remove(platform::ServiceBaseUrl::feedbackServiceKey);
    // Built by hand because service.client() sets no build default; the certificates are still
    // needed for the connection to the test server to be accepted.
    FeedbackClient::Options options;
    options.trustedCertificates = service.server.certificates();
    // The added slash must not be doubled when the path is joined on: the log below expects
    // "/api/feedback", not "//api/feedback".
    options.buildDefaultBaseUrl = service.server.baseUrl().toStdString() + "/";
    FeedbackClient fromBuild(service.defaults, options);
    EXPECT_FALSE(post(fromBuild).outcome);
    // The single entry belongs to the client with the build default, so the three bad addresses
    // sent nothing.
    EXPECT_EQ(service.server.requests(), QStringList{"POST /api/feedback"});
}

// Without a named service the form must not blame the service: it says none
// is set and sends nothing; a service that is named keeps its own failures
// (refused, failing, unreachable).
TEST_F(FeedbackClientTest, NoServiceSetIsSaidSoAndANamedServiceKeepsItsFailures)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    // Said with the program's own option that sets one.
    const QString notSet = QStringLiteral("No feedback service is set, so feedback cannot be sent. ")
        + platform::ServiceAddressOption::howToSet(platform::ServiceBaseUrl::feedbackServiceKey);
    // The expected text takes its second half from howToSet(), so comparing against it below would
    // pass whatever that returned. This line pins the option's name and the https form of its
    // value.
    EXPECT_TRUE(notSet.contains(" --feedback-service https://")) << notSet.toStdString();
    struct Case {
        const char* what;
        std::optional<QString> base; // nothing: the setting is absent
        Kind kind;
        QString text;
    };
    // An empty or blank setting counts the same as an absent one. Plain http is a named service
    // that cannot be used, so it gets the configuration error instead of the advice on how to set
    // one.
    const Case cases[] = {
        {"absent", std::nullopt, Kind::serviceNotSet, notSet},
        {"empty", QString(), Kind::serviceNotSet, notSet},
        {"blank", QStringLiteral("  "), Kind::serviceNotSet, notSet},
        {"plain http", QStringLiteral("http://127.0.0.1:%1").arg(QUrl(service.server.baseUrl()).port()),
         Kind::configurationError, QStringLiteral("Feedback service is temporarily unavailable.")},
        {"failing", service.server.baseUrl(), Kind::serverError,
         QStringLiteral("Server error (503). Please try again later.")},
        {"unreachable", QStringLiteral("https://127.0.0.1:%1").arg(port), Kind::networkError,
         QStringLiteral("Unable to reach the server. Check your internet connection.")},
    };
    service.answer(503);
    auto client = service.client();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Absent and empty are different states of the settings file, so the absent case removes
        // the key that an earlier case or the fixture has written.
        if (c.base)
            service.setBaseUrl(*c.base);
        else
            service.defaults.remove(platform::ServiceBaseUrl::feedbackServiceKey);
        const Posted posted = post(*client);
        ASSERT_TRUE(posted.outcome);
        EXPECT_EQ(posted.outcome->kind, c.kind);
        EXPECT_EQ(posted.outcome->description().toStdString(), c.text.toStdString());
    }
    // Only the failing service was asked.
    EXPECT_EQ(service.server.requests(), QStringList{"POST /api/feedback"});
}

TEST_F(FeedbackClientTest, TheBodyHoldsTheGivenTextsAndNoOthers)
{
    struct Case {
        std::optional<QString> email;
        std::optional<QString> version;
        const char* understood;
    };
    // An empty email is left out of the body, but one of three spaces is kept as typed, so nothing
    // is trimmed. An empty version is sent too; just a missing one is left out. The expected
    // strings list their keys in alphabetical order, as the server's side writes them back.
    const Case cases[] = {
        {std::nullopt, std::nullopt, R"({"category": "bug", "message": "Crash"})"},
        {"", std::nullopt, R"({"category": "bug", "message": "Crash"})"},
        {"   ", std::nullopt, R"({"category": "bug", "email": "   ", "message": "Crash"})"},
        {"a@b.c", std::nullopt, R"({"category": "bug", "email": "a@b.c", "message": "Crash"})"},
        {std::nullopt, "0.1.0", R"({"appVersion": "0.1.0", "category": "bug", "message": "Crash"})"},
        {"a@b.c", "", R"({"appVersion": "", "category": "bug", "email": "a@b.c", "message": "Crash"})"},
    };
    service.answer(201);
    auto client = service.client();
    for (const Case& c : cases)
        EXPECT_FALSE(post(*client, c.email, "bug", "Crash", c.version).outcome);
    const auto posts = service.server.posts();
    // Fatal, because the loop uses the same index for the posts and the cases and would otherwise
    // run past the shorter of them.
    ASSERT_EQ(posts.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < posts.size(); ++i) {
        SCOPED_TRACE(i);
        // Compares the body as the server's JSON reader understood it, whereas the line-break
        // check below looks at the raw bytes that were sent.
        EXPECT_EQ(posts[i].json.toStdString(), cases[i].understood);
        EXPECT_EQ(posts[i].contentType, "application/json");
        // Compact: no line breaks, no indentation.
        EXPECT_FALSE(posts[i].body.contains('\n'));
    }
}

TEST_F(FeedbackClientTest, TheMessageArrivesUnchanged)
{
    // Holds what an encoder could damage: both kinds of line ending, quotes, a tab, backslashes,
    // accented letters, emoji that take two UTF-16 units each, and the U+2028 line separator. The
    // space at the end would be lost if the message were trimmed.
    const QString message = QString::fromUtf8("Line one\nline \"two\"\r\n\tC:\\path\\ — café, Ångström 🌊🐛\u2028end ");
    service.answer(200);
    auto client = service.client();
    EXPECT_FALSE(post(*client, "ö@example.org", "feature", message).outcome);
    // Checked first because lastPost() gives an empty object when there are no posts, which would
    // make the comparisons below fail without saying why.
    ASSERT_EQ(service.server.posts().size(), 1);
    const QJsonObject understood = service.lastPost();
    EXPECT_EQ(understood.value("message").toString(), message);
    EXPECT_EQ(understood.value("email").toString(), QString::fromUtf8("ö@example.org"));
    EXPECT_EQ(understood.value("category").toString(), "feature");
}

} // namespace
} // namespace halcyonite::testing
