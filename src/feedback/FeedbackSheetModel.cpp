/*
 * Holds the input of one feedback form and carries it through a post. The setters signal only on a
 * real change. shown() fills in the e-mail and reports an unusable address. submit() locks the
 * form and hands the trimmed input to the client, whose callback either marks the form submitted
 * or puts up an error text and unlocks it.
 */
#include "feedback/FeedbackSheetModel.h"

#include "feedback/FeedbackClient.h"

#include <QCoreApplication>

#include <optional>

namespace halcyonite {

namespace {

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

FeedbackSheetModel::FeedbackSheetModel(QObject* parent) : QObject(parent) {}

QString FeedbackSheetModel::category() const
{
    return feedbackCategoryRawValue(category_);
}

void FeedbackSheetModel::setCategory(const QString& rawValue)
{
    // A raw value that names no category leaves the selection as it was, without a signal.
    const auto category = feedbackCategoryFromRawValue(rawValue);
    if (!category || *category == category_)
        return;
    category_ = *category;
    emit categoryChanged();
}

void FeedbackSheetModel::setMessage(const QString& message)
{
    if (message == message_)
        return;
    // Taken before the new text is stored: going from "" to "a" flips it and signals, going from
    // "a" to "ab" does not.
    const bool could = canSubmit();
    message_ = message;
    emit messageChanged();
    if (canSubmit() != could)
        emit canSubmitChanged();
}

void FeedbackSheetModel::setEmail(const QString& email)
{
    if (email == email_)
        return;
    email_ = email;
    emit emailChanged();
}

void FeedbackSheetModel::setPrefillEmail(const QString& email)
{
    if (email == prefillEmail_)
        return;
    prefillEmail_ = email;
    emit prefillEmailChanged();
}

// A message of nothing but white space counts as empty here, just as it would be empty once
// trimmed for sending.
bool FeedbackSheetModel::canSubmit() const
{
    return !isSubmitting_ && !trimmedMessage(message_).isEmpty();
}

QList<FeedbackCategoryChoice> FeedbackSheetModel::categories()
{
    QList<FeedbackCategoryChoice> list;
    for (const auto& info : feedbackCategories)
        list.append(
            {.rawValue = latin1(info.rawValue), .label = latin1(info.chipLabel), .symbol = latin1(info.chipSymbol)});
    return list;
}

void FeedbackSheetModel::setClient(FeedbackClient* client)
{
    if (client == client_)
        return;
    client_ = client;
    emit clientChanged();
}

QString FeedbackSheetModel::trimmedMessage(const QString& message)
{
    // QChar::isSpace covers the Unicode separators (spaces such as U+00A0
    // and U+3000, U+2028, U+2029) besides tab, the line ends and U+0085.
    return message.trimmed();
}

void FeedbackSheetModel::shown()
{
    // Replaces whatever the field held, even when the prefill is empty.
    setEmail(prefillEmail_);
    // Said as the sheet opens, not after the person has written a message
    // that cannot go anywhere.
    const FeedbackClient& sender = client_ ? *client_ : FeedbackClient::shared();
    const auto unusable = sender.addressError();
    setErrorMessage(unusable ? unusable->description() : QString());
}

void FeedbackSheetModel::setSubmitting(bool submitting)
{
    if (submitting == isSubmitting_)
        return;
    const bool could = canSubmit();
    isSubmitting_ = submitting;
    emit isSubmittingChanged();
    if (canSubmit() != could)
        emit canSubmitChanged();
}

void FeedbackSheetModel::setErrorMessage(const QString& message)
{
    if (message == errorMessage_)
        return;
    errorMessage_ = message;
    emit errorMessageChanged();
}

void FeedbackSheetModel::submit()
{
    if (!canSubmit())
        return;
    // Both before this returns: the button is off at once and the old error
    // line goes with the click.
    setSubmitting(true);
    setErrorMessage({});

    const std::optional<QString> email = email_.isEmpty() ? std::nullopt : std::optional(email_);
    const QString version = QCoreApplication::applicationVersion();
    // The client sends whatever version it is given, even an empty one, so an unset version has to
    // become nullopt to stay out of the JSON.
    const std::optional<QString> appVersion = version.isEmpty() ? std::nullopt : std::optional(version);
    // client_ is a QPointer, so a client destroyed in the meantime reads as null and the shared
    // one takes over.
    FeedbackClient& sender = client_ ? *client_ : FeedbackClient::shared();
    // The sheet may close before the answer comes; then nothing is touched.
    QPointer<FeedbackSheetModel> self(this);
    sender.submit(email, category(), trimmedMessage(message_), appVersion,
                  [self](const FeedbackClient::Outcome& outcome) {
                      if (!self)
                          return;
                      if (!outcome) {
                          // isSubmitting_ stays true after a success, which keeps canSubmit()
                          // false, so the same form cannot post twice.
                          self->submitted_ = true;
                          emit self->submittedChanged();
                          return;
                      }
                      // The text is in place before the form unlocks, so a handler of
                      // isSubmittingChanged already finds the reason.
                      self->setErrorMessage(outcome->description());
                      self->setSubmitting(false);
                  });
}

} // namespace halcyonite
