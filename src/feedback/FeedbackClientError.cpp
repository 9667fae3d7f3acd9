/*
 * Builds the kinds of post failure and turns each into the sentence for the user. The factories
 * fill only the field that belongs to their kind, and description() chooses by kind alone.
 */
#include "feedback/FeedbackClientError.h"

#include "platform/ServiceAddressOption.h"
#include "platform/ServiceBaseUrl.h"

#include <utility>

namespace halcyonite {

FeedbackClientError FeedbackClientError::network(QString transportError)
{
    return {Kind::networkError, 0, std::move(transportError)};
}

FeedbackClientError FeedbackClientError::server(std::int64_t status)
{
    return {Kind::serverError, status, {}};
}

FeedbackClientError FeedbackClientError::configuration()
{
    return {Kind::configurationError, 0, {}};
}

FeedbackClientError FeedbackClientError::notSet()
{
    return {Kind::serviceNotSet, 0, {}};
}

QString FeedbackClientError::description() const
{
    switch (kind) {
    case Kind::networkError: return QStringLiteral("Unable to reach the server. Check your internet connection.");
    case Kind::serverError:
        // QString::number never groups digits, whatever the locale.
        return QStringLiteral("Server error (") + QString::number(status)
            + QStringLiteral("). Please try again later.");
    case Kind::configurationError: return QStringLiteral("Feedback service is temporarily unavailable.");
    // The one sentence that goes on to say how to set the address, naming the same key that
    // FeedbackClient reads it by.
    case Kind::serviceNotSet:
        return QStringLiteral("No feedback service is set, so feedback cannot be sent. ")
            + platform::ServiceAddressOption::howToSet(platform::ServiceBaseUrl::feedbackServiceKey);
    }
    // Reached only when kind holds a value outside the enum.
    return {};
}

} // namespace halcyonite
