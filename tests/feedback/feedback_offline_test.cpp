// Feedback posted while the machine is offline, in a network namespace of the
// test's own: the service listens on an address of the namespace's loopback
// device, reachable all along, and the machine goes online when the test adds
// a default route. A post made before that must wait, not fail and not slip
// through to the service, and go out once the route is there.

#include "FeedbackService.h"

#include "feedback/FeedbackSheetModel.h"
#include "support/NetworkNamespace.h"

#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace halcyonite::testing {
namespace {

using namespace std::chrono_literals;
using test::NetworkNamespace;

// Long enough for a post that went out at once to have reached the server.
constexpr int quietMs = 1500;

struct Outcomes {
    int delivered = 0;
    FeedbackClient::Outcome last;

    FeedbackClient::Completion completion()
    {
        return [this](const FeedbackClient::Outcome& outcome) {
            ++delivered;
            last = outcome;
        };
    }
};

// A sheet on `client` whose "Submit" has been clicked with `message`.
std::unique_ptr<FeedbackSheetModel> submittedSheet(FeedbackClient& client, const QString& message)
{
    auto model = std::make_unique<FeedbackSheetModel>();
    model->setClient(&client);
    model->setMessage(message);
    model->submit();
    return model;
}

// Each test opens with HALCYONITE_IN_OWN_NETWORK_NAMESPACE(); inside, the
// service answers 200 on the namespace's own address.
class FeedbackOfflineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!NetworkNamespace::inside())
            return;
        service.emplace(NetworkNamespace::serviceAddress);
        ASSERT_TRUE(service->server.ok()) << service->server.error().toStdString();
        service->answer(200);
    }

    std::optional<FeedbackService> service;
};

TEST_F(FeedbackOfflineTest, APostMadeOfflineWaitsAndGoesOutWhenTheNetworkReturns)
{
    HALCYONITE_IN_OWN_NETWORK_NAMESPACE();
    // A time-out shorter than the wait: it must start when the post is sent.
    auto client = service->client(700ms);

    Outcomes outcomes;
    client->submit("a@b.c", "bug", "First", "1.2", outcomes.completion());
    client->submit(std::nullopt, "feature", "Second", std::nullopt, outcomes.completion());
    EXPECT_FALSE(service->server.waitForRequests(1, quietMs)) << "a post went out while offline";
    EXPECT_EQ(outcomes.delivered, 0) << "a post ended while offline";

    ASSERT_EQ(NetworkNamespace::addDefaultRoute().toStdString(), "");
    ASSERT_TRUE(spinUntil([&] { return outcomes.delivered == 2; })) << outcomes.delivered << " of 2 posts ended";
    EXPECT_FALSE(outcomes.last) << outcomes.last->description().toStdString();
    // Both go out together, on connections of their own, in either order.
    QStringList understood;
    for (const auto& post : service->server.posts())
        understood << post.json;
    understood.sort();
    EXPECT_EQ(understood.join('\n').toStdString(),
              R"({"appVersion": "1.2", "category": "bug", "email": "a@b.c", "message": "First"})"
              "\n"
              R"({"category": "feature", "message": "Second"})");
}

// The loopback needs no network: a service there is posted to at once.
TEST_F(FeedbackOfflineTest, AServiceOnTheLoopbackIsPostedToWhileOffline)
{
    HALCYONITE_IN_OWN_NETWORK_NAMESPACE();
    FeedbackService loopback;
    ASSERT_TRUE(loopback.server.ok()) << loopback.server.error().toStdString();
    loopback.answer(200);
    auto client = loopback.client();
    for (const QString& host : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
        SCOPED_TRACE(host.toStdString());
        QUrl base(loopback.server.baseUrl());
        base.setHost(host);
        loopback.setBaseUrl(base.toString());
        Outcomes outcomes;
        client->submit(std::nullopt, "general", "Hello", std::nullopt, outcomes.completion());
        ASSERT_TRUE(spinUntil([&] { return outcomes.delivered == 1; })) << "the post waited";
        // The certificate names 127.0.0.1 alone, so "localhost" ends in a
        // refused handshake: it still went out.
        if (host == "127.0.0.1") {
            EXPECT_FALSE(outcomes.last);
        }
    }
    EXPECT_EQ(loopback.server.posts().size(), 1);
}

TEST_F(FeedbackOfflineTest, AClientThatEndsWhileItsPostWaitsSendsNothingAndTellsNoOne)
{
    HALCYONITE_IN_OWN_NETWORK_NAMESPACE();
    Outcomes outcomes;
    auto client = service->client();
    client->submit(std::nullopt, "general", "Hello", std::nullopt, outcomes.completion());
    client.reset();
    ASSERT_EQ(NetworkNamespace::addDefaultRoute().toStdString(), "");
    EXPECT_FALSE(service->server.waitForRequests(1, quietMs));
    EXPECT_EQ(outcomes.delivered, 0);
}

// The sheet says "Sending..." for as long as the network is away, then thanks.
TEST_F(FeedbackOfflineTest, TheSheetIsSendingUntilTheNetworkReturnsThenSubmitted)
{
    HALCYONITE_IN_OWN_NETWORK_NAMESPACE();
    auto client = service->client();
    const auto model = submittedSheet(*client, "  Works offline?\n");

    EXPECT_FALSE(service->server.waitForRequests(1, quietMs)) << "the post went out while offline";
    EXPECT_TRUE(model->isSubmitting());
    EXPECT_FALSE(model->canSubmit());
    EXPECT_FALSE(model->submitted());
    EXPECT_EQ(model->errorMessage().toStdString(), "");

    ASSERT_EQ(NetworkNamespace::addDefaultRoute().toStdString(), "");
    ASSERT_TRUE(spinUntil([&] { return model->submitted() || !model->errorMessage().isEmpty(); }));
    EXPECT_TRUE(model->submitted()) << model->errorMessage().toStdString();
    EXPECT_EQ(service->lastPost().value("message").toString().toStdString(), "Works offline?");
}

// Closing the sheet does not call the post off: it goes out when the network
// returns, and its outcome reaches no sheet.
TEST_F(FeedbackOfflineTest, ASheetClosedWhileItsPostWaitsLeavesThePostToRunToItsEnd)
{
    HALCYONITE_IN_OWN_NETWORK_NAMESPACE();
    auto client = service->client();
    auto model = submittedSheet(*client, "Closed before the network came back");
    EXPECT_FALSE(service->server.waitForRequests(1, quietMs));
    model.reset();

    ASSERT_EQ(NetworkNamespace::addDefaultRoute().toStdString(), "");
    ASSERT_TRUE(service->server.waitForRequests(1, 30000)) << "the post was dropped with its sheet";
    // The reply comes back to a client whose sheet is gone.
    bool settled = false;
    QTimer::singleShot(300, [&] { settled = true; });
    spinUntil([&] { return settled; });
    EXPECT_EQ(service->lastPost().value("message").toString().toStdString(), "Closed before the network came back");
}

} // namespace
} // namespace halcyonite::testing
