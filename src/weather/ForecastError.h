#pragma once
// Why a forecast request gave no conditions, with the text the status line
// shows after "Live weather update failed: ".

#include <QString>

namespace halcyonite {

struct ForecastError {
    enum class Kind {
        invalidResponse, // no https base, a status outside 200-299, a body over the cap
        transport,       // the network's own error (refused, TLS, reset, ...)
        timedOut,        // no complete reply within the time-out
        undecodable,     // the body is not the reply described in ForecastReply.h
    };

    Kind kind = Kind::invalidResponse;
    QString description;

    static ForecastError invalidResponse()
    {
        return {Kind::invalidResponse, QStringLiteral("Open-Meteo returned an invalid response.")};
    }
    static ForecastError timedOut() { return {Kind::timedOut, QStringLiteral("The request timed out.")}; }
};

} // namespace halcyonite
