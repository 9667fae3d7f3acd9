#pragma once
// Why a forecast request gave no conditions, with the text the status line
// shows after "Live weather update failed: ".

#include <QString>

namespace halcyonite {

struct ForecastError {
    enum class Kind {
        invalidResponse, // a status outside 200-299 (a redirect elsewhere too), a body over the cap
        transport,       // the network's own error (refused, TLS, reset, ...)
        timedOut,        // no complete reply within the time-out
        undecodable,     // the body is not the reply described in ForecastReply.h
        refused,         // the base URL is not one we send to (not https, no host, ...): nothing was sent
    };

    Kind kind = Kind::invalidResponse;
    QString description;

    static ForecastError invalidResponse()
    {
        return {Kind::invalidResponse, QStringLiteral("Open-Meteo returned an invalid response.")};
    }
    // `reason`: why the base was refused, as ServiceBaseUrl::check says it.
    static ForecastError refused(const QString& reason)
    {
        return {Kind::refused,
                QStringLiteral("The forecast service address was refused (%1); nothing was sent.").arg(reason)};
    }
    static ForecastError timedOut() { return {Kind::timedOut, QStringLiteral("The request timed out.")}; }
};

} // namespace halcyonite
