// The ticker overlay's decisions for one display, with a scripted web view:
// when the page is loaded, which payload is sent, what a failed apply does,
// and that late answers never make it believe a stopped page shows bands.

#include "engine/overlays/TickerOverlay.h"
#include "engine/overlays/TickerPayload.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace halcyonite {
namespace {

// Records what the overlay asks of it; answers only when the test says so.
class ScriptedView : public TickerOverlayView {
public:
    struct Evaluation {
        QString script;
        ScriptDone done;
    };

    void setHidden(bool isHidden) override { hidden = isHidden; }
    void loadTickerPage() override { ++loads; }
    void evaluate(const QString& script, ScriptDone done) override { evaluations.push_back({script, std::move(done)}); }

    bool isApply(const Evaluation& e) const { return e.script.contains(".apply(payload)"); }
    bool isStop(const Evaluation& e) const { return e.script.contains(".stop()"); }

    // Answers the oldest evaluation still waiting.
    void answer(const QVariant& result)
    {
        ASSERT_FALSE(evaluations.empty());
        Evaluation e = std::move(evaluations.front());
        evaluations.pop_front();
        if (e.done)
            e.done(result);
    }
    void answerOk() { answer(QStringLiteral("ok")); }

    int appliesWaiting() const
    {
        int n = 0;
        for (const auto& e : evaluations)
            n += isApply(e) ? 1 : 0;
        return n;
    }

    bool hidden = true;
    int loads = 0;
    std::deque<Evaluation> evaluations;
};

TickerParameters tickerSaying(const QString& text)
{
    TickerParameters ticker;
    ticker.bands.resize(1);
    ticker.bands[0].content = text;
    return ticker;
}

std::string payloadOf(const TickerParameters& ticker, bool reduceMotion = false, double scale = 1.0)
{
    return *makeTickerPayloadJson(ticker, reduceMotion, scale);
}

class TickerOverlayTest : public testing::Test {
protected:
    void show(const TickerParameters& ticker, bool reduceMotion = false, double scale = 1.0)
    {
        overlay->sync(Theme::ticker, ticker, true, reduceMotion, scale);
    }
    void showLoaded(const TickerParameters& ticker)
    {
        show(ticker);
        overlay->pageLoadFinished();
        view.answerOk();
    }

    ScriptedView view;
    std::unique_ptr<TickerOverlay> overlay = std::make_unique<TickerOverlay>(view);
    const TickerParameters first = tickerSaying("first");
    const TickerParameters second = tickerSaying("second");
};

TEST_F(TickerOverlayTest, theFirstShowLoadsThePageAndSendsThePayloadWhenItIsLoaded)
{
    show(first, false, 2.0);
    EXPECT_FALSE(view.hidden);
    EXPECT_EQ(view.loads, 1);
    EXPECT_TRUE(view.evaluations.empty());
    EXPECT_TRUE(overlay->isLoadingDocument());

    overlay->pageLoadFinished();
    ASSERT_EQ(view.appliesWaiting(), 1);
    EXPECT_TRUE(view.evaluations.front().script.contains(QString::fromStdString(payloadOf(first, false, 2.0))));
    EXPECT_TRUE(view.evaluations.front().script.contains("\"pixelScale\":2.0"));
    EXPECT_FALSE(overlay->lastPayload());
    view.answerOk();
    EXPECT_EQ(overlay->lastPayload(), payloadOf(first, false, 2.0));
    EXPECT_FALSE(overlay->pendingPayload());
}

TEST_F(TickerOverlayTest, anUnchangedTickerIsNotSentTwice)
{
    showLoaded(first);
    show(first);
    EXPECT_TRUE(view.evaluations.empty());
    show(second);
    EXPECT_EQ(view.appliesWaiting(), 1);
    // Reduce motion alone is a new payload.
    view.answerOk();
    show(second, true);
    EXPECT_EQ(view.appliesWaiting(), 1);
    EXPECT_EQ(view.loads, 1);
}

TEST_F(TickerOverlayTest, onlyTheNewestPayloadIsSentWhenTheLoadEnds)
{
    show(first);
    show(second);
    EXPECT_EQ(view.loads, 1);
    overlay->pageLoadFinished();
    ASSERT_EQ(view.appliesWaiting(), 1);
    EXPECT_TRUE(view.evaluations.front().script.contains("second"));
    EXPECT_FALSE(view.evaluations.front().script.contains("first"));
}

TEST_F(TickerOverlayTest, hidingStopsThePageAndTheNextShowSendsAgain)
{
    showLoaded(first);
    overlay->sync(Theme::garden, first, true, false, 1.0);
    EXPECT_TRUE(view.hidden);
    ASSERT_EQ(view.evaluations.size(), 1u);
    EXPECT_TRUE(view.isStop(view.evaluations.front()));
    EXPECT_FALSE(overlay->lastPayload());
    EXPECT_TRUE(overlay->hasLoadedDocument()); // kept loaded
    view.answerOk();

    show(first); // the same payload as before the switch
    EXPECT_FALSE(view.hidden);
    EXPECT_EQ(view.appliesWaiting(), 1);
    EXPECT_EQ(view.loads, 1); // no reload

    // Disabling the wallpaper hides it too.
    view.answerOk();
    overlay->sync(Theme::ticker, first, false, false, 1.0);
    EXPECT_TRUE(view.hidden);
}

TEST_F(TickerOverlayTest, anApplyAnsweredAfterTheTickerWasHiddenDoesNotCountAsShown)
{
    show(first);
    overlay->pageLoadFinished();                            // apply in flight
    overlay->sync(Theme::contour, first, true, false, 1.0); // stop sent behind it
    view.answerOk();                                        // the apply
    view.answerOk();                                        // the stop
    EXPECT_FALSE(overlay->lastPayload());

    show(first);
    EXPECT_EQ(view.appliesWaiting(), 1) << "the stopped page must be sent the bands again";
}

TEST_F(TickerOverlayTest, aPageWithoutTheTickerScriptIsReloadedOnceThenLeftForTheNextSync)
{
    show(first);
    overlay->pageLoadFinished();
    view.answer(QStringLiteral("missing"));
    EXPECT_FALSE(overlay->hasLoadedDocument());
    EXPECT_EQ(view.loads, 2);
    EXPECT_EQ(overlay->pendingPayload(), payloadOf(first));

    overlay->pageLoadFinished();
    view.answer(QVariant()); // the evaluation failed outright
    EXPECT_EQ(view.loads, 2) << "no reload loop";
    EXPECT_FALSE(overlay->hasLoadedDocument());
    EXPECT_FALSE(overlay->isLoadingDocument());
    EXPECT_EQ(overlay->pendingPayload(), payloadOf(first));

    // The next sync tries again, and a success ends the episode.
    show(second);
    EXPECT_EQ(view.loads, 3);
    overlay->pageLoadFinished();
    view.answerOk();
    EXPECT_EQ(overlay->lastPayload(), payloadOf(second));
    show(first);
    view.answer(QStringLiteral("error: TypeError"));
    EXPECT_EQ(view.loads, 4) << "a later failure earns its own reload";
}

TEST_F(TickerOverlayTest, aFailedOlderApplyNeverDisplacesANewerPayload)
{
    show(first);
    overlay->pageLoadFinished(); // apply of "first" in flight
    overlay->contentProcessTerminated();
    EXPECT_EQ(view.loads, 1); // nothing was waiting
    show(second);
    EXPECT_EQ(view.loads, 2);
    view.answer(QVariant()); // "first" failed with the crashed page
    EXPECT_EQ(overlay->pendingPayload(), payloadOf(second));
    overlay->pageLoadFinished();
    ASSERT_EQ(view.appliesWaiting(), 1);
    EXPECT_TRUE(view.evaluations.front().script.contains("second"));
}

TEST_F(TickerOverlayTest, aCrashedPageReloadsAtOnceOnlyWhenAPayloadWaits)
{
    showLoaded(first);
    overlay->contentProcessTerminated();
    EXPECT_EQ(view.loads, 1);
    EXPECT_FALSE(overlay->lastPayload());
    show(first); // the same bands: the new page must get them
    EXPECT_EQ(view.loads, 2);
    overlay->contentProcessTerminated(); // while loading, with a payload waiting
    EXPECT_EQ(view.loads, 3);
    overlay->pageLoadFinished();
    EXPECT_EQ(view.appliesWaiting(), 1);
}

TEST_F(TickerOverlayTest, aFailedLoadWaitsForTheNextSync)
{
    show(first);
    overlay->pageLoadFailed();
    EXPECT_EQ(view.loads, 1);
    EXPECT_FALSE(overlay->isLoadingDocument());
    EXPECT_EQ(overlay->pendingPayload(), payloadOf(first));
    show(second);
    EXPECT_EQ(view.loads, 2);
}

TEST_F(TickerOverlayTest, bandsThatCannotBeWrittenLeaveTheTickerAsItWas)
{
    showLoaded(first);
    TickerParameters broken = second;
    broken.bands[0].angle = std::numeric_limits<float>::quiet_NaN();
    show(broken);
    EXPECT_TRUE(view.evaluations.empty());
    EXPECT_EQ(overlay->lastPayload(), payloadOf(first));
    EXPECT_FALSE(view.hidden);
}

TEST_F(TickerOverlayTest, answersAfterTheOverlayIsGoneAreIgnored)
{
    show(first);
    overlay->pageLoadFinished();
    ASSERT_EQ(view.appliesWaiting(), 1);
    const int loads = view.loads;
    overlay.reset();
    // A live overlay reloads a page whose script is missing; a gone one must
    // neither reload nor send anything.
    view.answer(QStringLiteral("missing"));
    EXPECT_EQ(view.loads, loads);
    EXPECT_TRUE(view.evaluations.empty());
}

} // namespace
} // namespace halcyonite
