#pragma once
// The state of one feedback sheet: the category, message and e-mail the user
// enters, and where the post stands. The sheet's QML only lays this out.
//
//   Editing     submitted false, isSubmitting false (errorMessage may show;
//               from the moment the sheet is shown when the client has no
//               usable service address)
//   Submitting  isSubmitting true: the fields and the submit button are off
//   Submitted   submitted true: the thank-you panel, for good
//
// submit() moves Editing to Submitting before it returns, so a second click
// cannot start a second post. A failure goes back to Editing with every input
// kept. Each presentation is a new model; closing the sheet mid-post leaves
// the post to the client, and its outcome reaches nothing.

#include "feedback/FeedbackCategory.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace halcyonite {

class FeedbackClient;

// A category chip of the sheet: the raw value it selects, its label and
// symbol. QML reads it as `feedbackCategoryChoice`.
struct FeedbackCategoryChoice {
    Q_GADGET
    QML_VALUE_TYPE(feedbackCategoryChoice)
    Q_PROPERTY(QString rawValue MEMBER rawValue)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString symbol MEMBER symbol)

public:
    QString rawValue;
    QString label;
    QString symbol;

    friend bool operator==(const FeedbackCategoryChoice&, const FeedbackCategoryChoice&) = default;
};

class FeedbackSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The raw value of the selected category: "bug", "feature" or "general".
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY categoryChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    // Put into the e-mail field each time the sheet comes on screen.
    Q_PROPERTY(QString prefillEmail READ prefillEmail WRITE setPrefillEmail NOTIFY prefillEmailChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY isSubmittingChanged)
    Q_PROPERTY(bool submitted READ submitted NOTIFY submittedChanged)
    // The last failure's text; empty while there is none.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY canSubmitChanged)
    // The chips, in order.
    Q_PROPERTY(QList<halcyonite::FeedbackCategoryChoice> categories READ categories CONSTANT)
    // The client to post through; the application's when none is set.
    Q_PROPERTY(halcyonite::FeedbackClient* client READ client WRITE setClient NOTIFY clientChanged)

public:
    explicit FeedbackSheetModel(QObject* parent = nullptr);

    QString category() const;
    void setCategory(const QString& rawValue);
    QString message() const { return message_; }
    void setMessage(const QString& message);
    QString email() const { return email_; }
    void setEmail(const QString& email);
    QString prefillEmail() const { return prefillEmail_; }
    void setPrefillEmail(const QString& email);
    bool isSubmitting() const { return isSubmitting_; }
    bool submitted() const { return submitted_; }
    QString errorMessage() const { return errorMessage_; }
    bool canSubmit() const;
    static QList<FeedbackCategoryChoice> categories();
    FeedbackClient* client() const { return client_; }
    void setClient(FeedbackClient* client);

    // The message as it is sent: without white space and line separators at
    // either end, inner ones kept.
    static QString trimmedMessage(const QString& message);

    Q_INVOKABLE void shown();
    Q_INVOKABLE void submit();

signals:
    void categoryChanged();
    void messageChanged();
    void emailChanged();
    void prefillEmailChanged();
    void isSubmittingChanged();
    void submittedChanged();
    void errorMessageChanged();
    void canSubmitChanged();
    void clientChanged();

private:
    void setSubmitting(bool submitting);
    void setErrorMessage(const QString& message);

    FeedbackCategory category_ = FeedbackCategory::general;
    QString message_;
    QString email_;
    QString prefillEmail_;
    bool isSubmitting_ = false;
    bool submitted_ = false;
    QString errorMessage_;
    QPointer<FeedbackClient> client_;
};

} // namespace halcyonite
