#pragma once
// Why a feedback post did not go through, with the sentence the sheet shows
// for it. The network text is the same whatever the transport said; the
// transport's own words are kept for a debugger, never shown or logged.

#include <QString>

#include <cstdint>

namespace halcyonite {

struct FeedbackClientError {
    // serviceNotSet: no address is named at all (this build names none), as
    // against configurationError, an address that is named and refused.
    enum class Kind { networkError, serverError, configurationError, serviceNotSet };

    Kind kind = Kind::networkError;
    // The HTTP status of a serverError.
    std::int64_t status = 0;
    // What the transport reported for a networkError.
    QString transportError;

    static FeedbackClientError network(QString transportError);
    static FeedbackClientError server(std::int64_t status);
    static FeedbackClientError configuration();
    static FeedbackClientError notSet();

    QString description() const;
};

} // namespace halcyonite
