// The feedback sheet's state without a window: what a click on "Submit" does
// at once, what the service's answer does later, and what the message,
// e-mail and category become on the wire (read back by the loopback
// server's Python side).

#include "FeedbackService.h"

#include "feedback/FeedbackCategory.h"
#include "feedback/FeedbackClientError.h"
#include "feedback/FeedbackSheetModel.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace halcyonite::testing {
namespace {

// The expected rows are matched by position, so a category added or moved in the code needs the
// same change here.
TEST(FeedbackCategoryTest, OneTableOfRawValuesLabelsAndSymbols)
{
    const QList<FeedbackCategoryChoice> chips = FeedbackSheetModel::categories();
    // Stops the test on a wrong count, so the loop below can't index past the end of the list.
    ASSERT_EQ(chips.size(), 3);
    const char* expected[][3] = {{"bug", "Bug Report", "ant.fill"},
                                 {"feature", "Feature Request", "lightbulb.fill"},
                                 {"general", "General", "bubble.left.fill"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(chips[i].rawValue, expected[i][0]);
        EXPECT_EQ(chips[i].label, expected[i][1]);
        EXPECT_EQ(chips[i].symbol, expected[i][2]);
        // The lookup is checked against the same row of feedbackCategories, which ties the order
        // of the chips to the order of that table.
        EXPECT_EQ(feedbackCategoryFromRawValue(expected[i][0]), feedbackCategories[std::size_t(i)].category);
    }
    // The match is exact: a capital, a trailing space, an empty string, a label used in place of
    // its raw value ("General" for "general") and an unknown word all give no category.
    for (const char* text : {"Bug", "bug ", "", "General", "feedback"})
        EXPECT_FALSE(feedbackCategoryFromRawValue(text)) << text;
}

TEST(FeedbackSheetModelTest, ANewSheetStartsAfresh)
{
    FeedbackSheetModel model;
    // Setting the prefill does not touch the email field, which stays empty below until shown()
    // copies it in.
    model.setPrefillEmail("me@example.org");
    EXPECT_EQ(model.category(), "general");
    EXPECT_EQ(model.message(), "");
    EXPECT_EQ(model.email(), "");
    EXPECT_FALSE(model.isSubmitting());
    EXPECT_FALSE(model.submitted());
    EXPECT_EQ(model.errorMessage(), "");
    EXPECT_FALSE(model.canSubmit());
    // The prefill lands when the sheet comes on screen, and again each time.
    model.shown();
    EXPECT_EQ(model.email(), "me@example.org");
    // An address typed in the meantime does not survive the next shown(): the prefill replaces it.
    model.setEmail("other@example.org");
    model.shown();
    EXPECT_EQ(model.email(), "me@example.org");

    model.setCategory("bug");
    // An unknown raw value is ignored, so the earlier choice of "bug" stands.
    model.setCategory("nonsense");
    EXPECT_EQ(model.category(), "bug");
}

TEST(FeedbackSheetModelTest, OnlyAVisibleCharacterMakesAMessage)
{
    // The first two rows are whitespace, including the no-break space, the line and paragraph
    // separators and the ideographic space. The last row can be sent: U+200B is a format
    // character, not a space, and the wave is one character held in two UTF-16 units.
    const struct {
        const char16_t* message;
        bool canSubmit;
    } cases[] = {
        {u"", false},       {u"   ", false},      {u"\n", false},     {u" \n\t\r\n ", false},
        {u"\u00a0", false}, {u"\u2028", false},   {u"\u3000", false}, {u"\u2029\u0085\u000b", false},
        {u"x", true},       {u"  \n x \n", true}, {u"\u200b", true},  {u"🌊", true},
    };
    for (const auto& c : cases) {
        FeedbackSheetModel model;
        model.setMessage(QString::fromUtf16(c.message));
        EXPECT_EQ(model.canSubmit(), c.canSubmit) << QString::fromUtf16(c.message).toStdString();
    }
}

class FeedbackSheetModelPostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.server.ok()) << service.server.error().toStdString();
        client = service.client();
        model.setClient(client.get());
    }

    // Members are destroyed in reverse order: the model, which was handed a bare pointer to the
    // client, goes first, then the client, then the service that made it. Keep this order when
    // adding members.
    FeedbackService service;
    std::unique_ptr<FeedbackClient> client;
    FeedbackSheetModel model;
};

TEST_F(FeedbackSheetModelPostTest, EditingSubmittingSubmitted)
{
    // The application version is global to the process, so a test that checks appVersion sets its
    // own first instead of relying on what another test left.
    QCoreApplication::setApplicationVersion("0.1.0");
    service.answer(201);
    model.setCategory("feature");
    // Only the ends are trimmed, the ideographic space included. The blank line between the two
    // sentences must arrive as typed.
    model.setMessage("\n  Please add tides.\n\nThanks  \u3000\n");
    // Created after the setters and just before the click, so it counts only what submitting
    // causes.
    QSignalSpy submitting(&model, &FeedbackSheetModel::isSubmittingChanged);

    model.submit();
    // Before the click handler returns: the button is off at once.
    EXPECT_TRUE(model.isSubmitting());
    EXPECT_FALSE(model.canSubmit());
    EXPECT_FALSE(model.submitted());
    model.submit(); // a second click starts nothing

    ASSERT_TRUE(spinUntil([&] { return model.submitted(); }));
    EXPECT_EQ(model.errorMessage(), "");
    // A single entry shows that the second click sent no request of its own.
    EXPECT_EQ(service.server.requests(), QStringList{"POST /api/feedback"});
    const QJsonObject sent = service.lastPost();
    EXPECT_EQ(sent.value("message").toString(), "Please add tides.\n\nThanks");
    EXPECT_EQ(sent.value("category").toString(), "feature");
    EXPECT_EQ(sent.value("appVersion").toString(), "0.1.0");
    EXPECT_FALSE(sent.contains("email"));
    // The one signal is the change to submitting. Neither the second click nor the success has
    // raised another by now.
    EXPECT_EQ(submitting.count(), 1);
}

TEST_F(FeedbackSheetModelPostTest, AFailureGoesBackToEditingWithEveryInputKept)
{
    QCoreApplication::setApplicationVersion("");
    service.answer(500);
    model.setCategory("bug");
    model.setMessage("It froze");
    model.setEmail("  not an address ");
    // Both handlers write to one list, which records the order of the two signals as well as their
    // number.
    QStringList order;
    QObject::connect(&model, &FeedbackSheetModel::errorMessageChanged, [&] { order << "error"; });
    QObject::connect(&model, &FeedbackSheetModel::isSubmittingChanged,
                     [&] { order << (model.isSubmitting() ? "submitting" : "editing"); });

    model.submit();
    ASSERT_TRUE(spinUntil([&] { return !model.isSubmitting(); }));
    EXPECT_EQ(model.errorMessage().toStdString(), "Server error (500). Please try again later.");
    // The error text is set before the flag drops, so whoever reacts to the end of submitting can
    // already read it. There is no "error" ahead of "submitting", because clearing a text that was
    // already empty signals nothing.
    EXPECT_EQ(order, (QStringList{"submitting", "error", "editing"}));
    EXPECT_FALSE(model.submitted());
    EXPECT_EQ(model.category(), "bug");
    EXPECT_EQ(model.message(), "It froze");
    EXPECT_EQ(model.email(), "  not an address ");
    EXPECT_TRUE(model.canSubmit());
    const QJsonObject sent = service.lastPost();
    // Unlike the message, the address is neither trimmed nor checked: it goes out with its spaces.
    EXPECT_EQ(sent.value("email").toString(), "  not an address ");
    // An empty application version leaves the field out instead of sending an empty string.
    EXPECT_FALSE(sent.contains("appVersion"));

    // The next click takes the error line away before anything is sent.
    service.server.hold();
    // With the answer held back, the second error can't arrive before the checks below, so the
    // empty text comes from the click itself.
    model.submit();
    EXPECT_EQ(model.errorMessage(), "");
    EXPECT_TRUE(model.isSubmitting());
    service.server.release();
    ASSERT_TRUE(spinUntil([&] { return !model.isSubmitting(); }));
    EXPECT_EQ(model.errorMessage().toStdString(), "Server error (500). Please try again later.");
}

TEST_F(FeedbackSheetModelPostTest, AMissingServiceIsSaidToBeUnset)
{
    service.setBaseUrl("");
    model.setMessage("Hello");
    model.submit();
    ASSERT_TRUE(spinUntil([&] { return !model.isSubmitting(); }));
    EXPECT_EQ(model.errorMessage(), FeedbackClientError::notSet().description());
    // Comparing with notSet() alone would pass with any wording, so the opening of the text is
    // pinned here too.
    EXPECT_TRUE(model.errorMessage().startsWith("No feedback service is set, so feedback cannot be sent. To set one, "))
        << model.errorMessage().toStdString();
    EXPECT_TRUE(service.server.requests().isEmpty());
}

TEST_F(FeedbackSheetModelPostTest, ARefusedServiceIsTheConfigurationText)
{
    // An address that is set but unusable gets a different text from an empty one, and likewise
    // ends the post without a request.
    service.setBaseUrl("not a url");
    model.setMessage("Hello");
    model.submit();
    ASSERT_TRUE(spinUntil([&] { return !model.isSubmitting(); }));
    EXPECT_EQ(model.errorMessage().toStdString(), "Feedback service is temporarily unavailable.");
    EXPECT_TRUE(service.server.requests().isEmpty());
}

// What the sheet cannot do is said as it opens, before anything is typed,
// and each opening reads the address afresh.
TEST_F(FeedbackSheetModelPostTest, AnUnusableServiceIsSaidAsTheSheetOpens)
{
    struct Row {
        const char* baseUrl; // null: the loopback service
        QString said;
    };
    const QString notSet = FeedbackClientError::notSet().description();
    // The order matters for the fixture's model, which lives through all the rows: the loopback
    // row must clear the error left by the row before, and the last row must bring one back.
    const Row rows[] = {
        {"", notSet},
        {"not a url", "Feedback service is temporarily unavailable."},
        {nullptr, ""},
        {"", notSet},
    };
    const QString loopback = service.server.baseUrl();
    for (const Row& row : rows) {
        service.setBaseUrl(row.baseUrl ? QString::fromUtf8(row.baseUrl) : loopback);
        // A new sheet per row covers a first opening, while the fixture's model covers one that is
        // shown again.
        FeedbackSheetModel opened;
        opened.setClient(client.get());
        opened.shown();
        EXPECT_EQ(opened.errorMessage(), row.said) << (row.baseUrl ? row.baseUrl : "loopback");
        EXPECT_TRUE(opened.message().isEmpty());
        // Shown again after the address changed: it says what holds now.
        model.shown();
        EXPECT_EQ(model.errorMessage(), row.said);
    }
    EXPECT_TRUE(service.server.requests().isEmpty());
}

// Closing the sheet mid-post: the post runs on, its answer reaches nothing.
TEST_F(FeedbackSheetModelPostTest, AModelGoneBeforeTheAnswerIsNotTouched)
{
    service.answer(201);
    service.server.hold();
    auto gone = std::make_unique<FeedbackSheetModel>();
    gone->setClient(client.get());
    gone->setMessage("Sent from a closed sheet");
    gone->submit();
    // The post must have reached the server before the model is destroyed, or the test would not
    // cover a sheet closed in the middle of a post.
    ASSERT_TRUE(service.server.waitForRequests(1));
    gone.reset();
    service.server.release();
    // The reply goes once its completion, whose model is gone, has run.
    ASSERT_TRUE(spinUntil([&] { return client->findChildren<QNetworkReply*>().isEmpty(); }));
    EXPECT_EQ(service.lastPost().value("message").toString(), "Sent from a closed sheet");
}

} // namespace
} // namespace halcyonite::testing
