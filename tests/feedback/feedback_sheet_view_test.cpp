// The feedback sheet on the test X server: it loads with no QML warning in
// both appearances, a user types, picks a chip and clicks "Submit" with real
// input events against a loopback feedback service, and a modal popup
// presents it the way the main window does. With HALCYONITE_SCREENSHOT_UI_DIR
// set (scripts/screenshots.sh ui) the form, the post under way, the error and
// the thank-you panel are saved there in light and dark.

#include "FeedbackService.h"

#include "feedback/FeedbackClientError.h"
#include "feedback/FeedbackSheetModel.h"
#include "ui/QmlViewHarness.h"

#include <QAccessible>
#include <QFont>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSignalSpy>

#include <vector>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Halcyonite_FeedbackPlugin)

namespace halcyonite::testing {
namespace {

constexpr QSize windowSize{432, 640};

// Key by key, as typed (QTest types whole strings into widgets only).
void typeText(QWindow* window, const char* text)
{
    for (const char* c = text; *c; ++c) {
        if (*c == '\n')
            QTest::keyClick(window, Qt::Key_Return);
        else
            QTest::keyClick(window, *c);
    }
}

class FeedbackSheetViewTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.server.ok()) << service.server.error().toStdString();
        client = service.client();
        harness.context()->setContextProperty("feedbackClient", client.get());
        harness.setDark(GetParam());
    }

    void TearDown() override { EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText(); }

    QQuickItem* showSheet()
    {
        QQuickItem* sheet =
            harness.show("import Halcyonite.Feedback\nFeedbackSheet { client: feedbackClient }", windowSize);
        if (sheet)
            model = sheet->property("model").value<FeedbackSheetModel*>();
        EXPECT_TRUE(model);
        return sheet;
    }

    QQuickItem* item(const char* name)
    {
        QQuickItem* found = harness.find(name);
        EXPECT_TRUE(found) << name;
        return found;
    }

    void click(const char* name)
    {
        if (QQuickItem* target = item(name))
            QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(target));
    }

    void typeMessage(const char* text)
    {
        click("messageEditor");
        ASSERT_TRUE(item("messageEditor")->hasActiveFocus());
        typeText(harness.window(), text);
    }

    QString submitText() { return item("submitText")->property("text").toString(); }

    // The sheet and its margin, as it stands now.
    void screenshot(const QString& name)
    {
        // The fade between form and thank-you panel has ended.
        EXPECT_TRUE(spinUntil([&] {
            const qreal form = item("form")->opacity();
            return (form == 0.0 || form == 1.0) && item("thanks")->opacity() == 1.0 - form;
        }));
        const QImage image = harness.grab();
        const int height = int(harness.root()->height()) + 32;
        saveScreenshot(image.copy(0, 0, image.width(), std::min(height, image.height())), name, GetParam());
    }

    FeedbackService service;
    std::unique_ptr<FeedbackClient> client;
    QmlViewHarness harness;
    FeedbackSheetModel* model = nullptr;
};

TEST_P(FeedbackSheetViewTest, ASentMessageEndsInTheThankYouPanel)
{
    QQuickItem* sheet = showSheet();
    ASSERT_TRUE(sheet && model);
    EXPECT_EQ(sheet->width(), 400);
    EXPECT_TRUE(drewSomething(harness.grab()));
    EXPECT_EQ(item("submitButton")->property("live").toBool(), false);
    EXPECT_TRUE(item("messagePlaceholder")->isVisible());
    screenshot("feedback-sheet");

    // Spaces hide the placeholder but make no message.
    typeMessage("  ");
    EXPECT_FALSE(item("messagePlaceholder")->isVisible());
    EXPECT_FALSE(item("submitButton")->property("live").toBool());
    typeText(harness.window(), "It froze");
    EXPECT_EQ(model->message(), "  It froze");
    EXPECT_TRUE(item("submitButton")->property("live").toBool());
    click("chip-bug");
    EXPECT_EQ(model->category(), "bug");

    service.answer(201);
    service.server.hold();
    click("submitButton");
    EXPECT_EQ(submitText(), "Sending...");
    EXPECT_FALSE(item("emailField")->isEnabled());
    EXPECT_FALSE(item("messageEditor")->isEnabled());
    // The chips and the close button stay live during a post.
    EXPECT_TRUE(item("chip-feature")->isEnabled());
    EXPECT_TRUE(item("closeButton")->isEnabled());
    ASSERT_TRUE(service.server.waitForRequests(1));
    screenshot("feedback-sheet-sending");

    service.server.release();
    ASSERT_TRUE(spinUntil([&] { return item("thanks")->isVisible() && item("thanks")->opacity() == 1.0; }));
    ASSERT_TRUE(spinUntil([&] { return !item("form")->isVisible(); }));
    EXPECT_EQ(service.lastPost().value("message").toString(), "It froze");
    EXPECT_EQ(service.lastPost().value("category").toString(), "bug");
    EXPECT_TRUE(item("closeButton")->isVisible());
    screenshot("feedback-sheet-thanks");
    // The thanks are heard with the button that takes the keyboard.
    ASSERT_TRUE(spinUntil([&] { return item("doneButton")->hasActiveFocus(); }));
    QAccessible::setActive(true);
    QAccessibleInterface* done = QAccessible::queryAccessibleInterface(item("doneButton"));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->text(QAccessible::Description).toStdString(), "Thank You! Your feedback has been submitted.");
    QAccessible::setActive(false);

    QSignalSpy closing(sheet, SIGNAL(closeRequested()));
    click("doneButton");
    EXPECT_EQ(closing.count(), 1);
}

TEST_P(FeedbackSheetViewTest, AServerErrorShowsItsTextUntilTheNextClick)
{
    QQuickItem* sheet = showSheet();
    ASSERT_TRUE(sheet && model);
    service.answer(500);
    typeMessage("  Crash on wake \n");
    click("submitButton");
    ASSERT_TRUE(spinUntil([&] { return item("errorLine")->isVisible(); }));
    EXPECT_EQ(item("errorLine")->property("text").toString().toStdString(),
              "Server error (500). Please try again later.");
    EXPECT_EQ(submitText(), "Submit");
    EXPECT_TRUE(item("messageEditor")->isEnabled());
    EXPECT_EQ(model->message(), "  Crash on wake \n");
    EXPECT_EQ(service.lastPost().value("message").toString(), "Crash on wake");
    screenshot("feedback-sheet-error");

    service.server.hold();
    click("submitButton");
    EXPECT_FALSE(item("errorLine")->isVisible());
    EXPECT_EQ(submitText(), "Sending...");
    service.server.release();
    ASSERT_TRUE(spinUntil([&] { return item("errorLine")->isVisible(); }));
}

// With no service set the sheet says so as it opens, before a word is typed.
TEST_P(FeedbackSheetViewTest, AnUnsetServiceIsSaidAsTheSheetOpens)
{
    service.setBaseUrl("");
    QQuickItem* sheet = showSheet();
    ASSERT_TRUE(sheet && model);
    EXPECT_TRUE(item("errorLine")->isVisible());
    EXPECT_EQ(item("errorLine")->property("text").toString(), FeedbackClientError::notSet().description());
    EXPECT_TRUE(model->message().isEmpty());
}

TEST_P(FeedbackSheetViewTest, TheCategoryChipsSetTheirLabelsAtOneSizeInsideThePlates)
{
    // Equal thirds left "Feature Request" no room for its 11-point label,
    // and it was set smaller than its neighbours.
    ASSERT_TRUE(showSheet());
    for (const char* name : {"chip-bug", "chip-feature", "chip-general"}) {
        SCOPED_TRACE(name);
        QQuickItem* chip = item(name);
        ASSERT_TRUE(chip);
        QQuickItem* label = QmlViewHarness::findIn(chip, QStringLiteral("chipLabel"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->property("font").value<QFont>().pixelSize(), 11);
        const QRectF plate = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
        const QRectF text = label->mapRectToScene(QRectF(0, 0, label->implicitWidth(), label->height()));
        EXPECT_GE(text.left(), plate.left());
        EXPECT_LE(text.right(), plate.right());
    }
}

TEST_P(FeedbackSheetViewTest, SwitchingTheAppearanceRecoloursTheOpenSheet)
{
    QQuickItem* sheet = showSheet();
    ASSERT_TRUE(sheet);
    const bool dark = GetParam();
    const QPoint corner = sheet->mapToScene({20, 60}).toPoint();
    const QColor before = harness.grab().pixelColor(corner);
    const QColor textBefore = item("submitText")->property("color").value<QColor>();

    harness.setDark(!dark);
    ASSERT_TRUE(spinUntil([&] { return harness.grab().pixelColor(corner) != before; }, 5000));
    EXPECT_NE(item("submitText")->property("color").value<QColor>(), textBefore);
    const QColor after = harness.grab().pixelColor(corner);
    // Dark is darker, light is lighter.
    EXPECT_EQ(after.lightness() < before.lightness(), !dark);
}

TEST_P(FeedbackSheetViewTest, EveryControlIsNamedAndReachedByTab)
{
    QQuickItem* sheet = showSheet();
    ASSERT_TRUE(sheet);
    click("emailField");
    typeText(harness.window(), "me@example.org");
    EXPECT_EQ(model->email(), "me@example.org");

    // From the close button round the form in order; Submit only once
    // there is something to send.
    const auto walk = [&](std::vector<const char*> order) {
        item("closeButton")->forceActiveFocus();
        for (const char* name : order) {
            QTest::keyClick(harness.window(), Qt::Key_Tab);
            QQuickItem* focused = harness.window()->activeFocusItem();
            ASSERT_TRUE(focused);
            EXPECT_EQ(focused->objectName().toStdString(), name);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(focused);
            ASSERT_TRUE(accessible);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << name;
        }
    };
    walk({"chip-bug", "chip-feature", "chip-general", "emailField", "messageEditor", "closeButton"});
    model->setMessage("It froze");
    walk({"chip-bug", "chip-feature", "chip-general", "emailField", "messageEditor", "submitButton", "closeButton"});
    // Space picks a chip from the keyboard.
    item("chip-feature")->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_Space);
    EXPECT_EQ(model->category(), "feature");

    QSignalSpy closing(sheet, SIGNAL(closeRequested()));
    item("messageEditor")->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    EXPECT_EQ(closing.count(), 1);
    click("closeButton");
    EXPECT_EQ(closing.count(), 2);
}

// The form's default button from the keyboard: Return in the email field
// sends once there is something to send (and not before), and Return on the
// thank-you panel closes it, as Done does. In the feedback text Return is a
// new line.
TEST_P(FeedbackSheetViewTest, ReturnSendsFromTheEmailFieldAndClosesWhenSent)
{
    QQuickItem* sheet = showSheet();
    ASSERT_TRUE(sheet);
    QSignalSpy closing(sheet, SIGNAL(closeRequested()));
    service.answer(201);
    click("emailField");
    typeText(harness.window(), "me@example.org");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(harness.window(), key);
    EXPECT_FALSE(model->isSubmitting()) << "sent with nothing to send";
    typeMessage("Two lines\nof text");
    EXPECT_EQ(model->message(), "Two lines\nof text");
    EXPECT_FALSE(model->isSubmitting());
    click("emailField");
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(service.server.waitForRequests(1));
    EXPECT_EQ(service.lastPost().value("message").toString(), "Two lines\nof text");
    ASSERT_TRUE(spinUntil([&] { return item("thanks")->isVisible() && item("thanks")->opacity() == 1.0; }));
    EXPECT_EQ(closing.count(), 0);
    QTest::keyClick(harness.window(), Qt::Key_Enter);
    EXPECT_EQ(closing.count(), 1);
}

// As the main window presents it: a modal popup shown while a flag is set,
// with a new sheet for each presentation.
TEST_P(FeedbackSheetViewTest, ClosingThePopupMidPostLeavesThePostToTheClient)
{
    QQuickItem* host = harness.show(R"(
import QtQuick.Controls
import Halcyonite.Feedback
Item {
    id: host
    width: 432; height: 640
    property bool showFeedbackSheet: false
    Popup {
        id: popup
        modal: true
        padding: 0
        visible: host.showFeedbackSheet
        onClosed: host.showFeedbackSheet = false
        contentItem: Loader {
            active: popup.visible
            sourceComponent: FeedbackSheet { objectName: "sheet"; client: feedbackClient; prefillEmail: "me@example.org"
                                             onCloseRequested: popup.close() }
        }
    }
})",
                                    windowSize);
    ASSERT_TRUE(host);
    auto sheetNow = [&] { return QmlViewHarness::findIn(harness.window()->contentItem(), "sheet"); };
    auto inSheet = [&](const char* name) {
        QQuickItem* sheet = sheetNow();
        return sheet ? QmlViewHarness::findIn(sheet, QString::fromLatin1(name)) : nullptr;
    };
    host->setProperty("showFeedbackSheet", true);
    ASSERT_TRUE(spinUntil([&] { return sheetNow() && sheetNow()->isVisible(); }, 5000));
    auto* first = sheetNow()->property("model").value<FeedbackSheetModel*>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->email(), "me@example.org");

    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(inSheet("messageEditor")));
    typeText(harness.window(), "Closed too soon");
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(inSheet("chip-bug")));
    service.answer(201);
    service.server.hold();
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(inSheet("submitButton")));
    ASSERT_TRUE(service.server.waitForRequests(1));
    QPointer<FeedbackSheetModel> firstModel(first);

    QTest::keyClick(harness.window(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !host->property("showFeedbackSheet").toBool() && !firstModel; }, 5000));
    service.server.release();
    ASSERT_TRUE(spinUntil([&] { return client->findChildren<QNetworkReply*>().isEmpty(); }));
    EXPECT_EQ(service.lastPost().value("message").toString(), "Closed too soon");

    // Presented again: a fresh form.
    host->setProperty("showFeedbackSheet", true);
    ASSERT_TRUE(spinUntil([&] { return sheetNow() && sheetNow()->isVisible(); }, 5000));
    auto* second = sheetNow()->property("model").value<FeedbackSheetModel*>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->category(), "general");
    EXPECT_EQ(second->message(), "");
    EXPECT_FALSE(second->isSubmitting());
    EXPECT_EQ(second->email(), "me@example.org");
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(inSheet("closeButton")));
    ASSERT_TRUE(spinUntil([&] { return !host->property("showFeedbackSheet").toBool(); }, 5000));
}

// Submit is what it looks like: off while there is nothing to send (or a
// post is under way), so a press does nothing, and a reader hears why (Qt
// 6.4 reports no Qt Quick control disabled: its description says it); on,
// with nothing more to hear, once the message holds a character.
TEST_P(FeedbackSheetViewTest, SubmitIsOffWhileThereIsNothingToSend)
{
    QAccessible::setActive(true);
    ASSERT_TRUE(showSheet());
    QQuickItem* submit = item("submitButton");
    ASSERT_TRUE(submit);
    const struct {
        const char* message;
        bool sendable;
    } cases[] = {{"", false}, {"  \n ", false}, {"It froze", true}, {"", false}};
    for (const auto& step : cases) {
        SCOPED_TRACE(std::string("message \"") + step.message + "\"");
        model->setMessage(QString::fromLatin1(step.message));
        ASSERT_EQ(model->canSubmit(), step.sendable);
        EXPECT_EQ(submit->isEnabled(), step.sendable);
        EXPECT_EQ(submit->property("live").toBool(), step.sendable);
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(submit);
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->text(QAccessible::Description).isEmpty(), step.sendable)
            << heard->text(QAccessible::Description).toStdString();
    }
    QAccessible::setActive(false);
}

// The category chips are radio buttons to a screen reader, the chosen one
// checked; its toggle picks a chip as its press does.
TEST_P(FeedbackSheetViewTest, AReadersToggleOrPressPicksACategoryChip)
{
    QAccessible::setActive(true);
    ASSERT_TRUE(showSheet());
    const struct {
        const char* chip;
        QString action;
        const char* category;
    } cases[] = {
        {"chip-bug", QAccessibleActionInterface::toggleAction(), "bug"},
        {"chip-feature", QAccessibleActionInterface::pressAction(), "feature"},
    };
    for (const auto& picked : cases) {
        SCOPED_TRACE(picked.chip);
        QAccessibleInterface* chip = QAccessible::queryAccessibleInterface(item(picked.chip));
        ASSERT_TRUE(chip && chip->actionInterface());
        EXPECT_EQ(chip->role(), QAccessible::RadioButton);
        EXPECT_FALSE(chip->state().checked);
        chip->actionInterface()->doAction(picked.action);
        EXPECT_EQ(model->category(), picked.category);
        EXPECT_TRUE(chip->state().checked);
    }
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(item("chip-bug"))->state().checked);
    QAccessible::setActive(false);
}

INSTANTIATE_TEST_SUITE_P(Appearances, FeedbackSheetViewTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Dark" : "Light"; });

} // namespace
} // namespace halcyonite::testing
