#pragma once
// Where a network client finds its server: a base URL (scheme, host, port,
// maybe a path) read from the user defaults, with a default the build
// chooses. One reading for every client: the forecast service, the download
// server of folder icons and covers, and the feedback service.
//
// Only HTTPS is accepted: these clients fetch what the application shows or
// send what the user wrote, and neither goes over a plain connection. A base
// URL that is empty, does not parse, has no host, names another scheme or
// carries a user name or password gives no address, and the client requests
// nothing. A trailing "/" is
// trimmed, so the caller appends "/covers/…" and the like as they stand.

#include "platform/Expected.h"

#include <QString>

#include <string_view>

namespace halcyonite::platform {

class SettingsFile;

struct ServiceBaseUrl {
    static constexpr std::string_view downloadServerKey = "download_server_base_url";
    static constexpr std::string_view weatherForecastKey = "weather_forecast_base_url";
    static constexpr std::string_view feedbackServiceKey = "feedback_service_base_url";

    // The text without its trailing slashes, when it is an HTTPS URL with a
    // host and without user name, password, query or fragment; else why
    // not, as a sentence.
    static Expected<QString> check(const QString& text);

    // The string under `key`, or `buildDefault` when the key is missing,
    // then check(). A refused value is logged once per call.
    static Expected<QString> read(const SettingsFile& defaults, std::string_view key, std::string_view buildDefault);

    // Whether any address is named at all (the value read() checks is not
    // blank): a client tells "none is set" apart from "one is set and
    // refused".
    static bool isNamed(const SettingsFile& defaults, std::string_view key, std::string_view buildDefault);
};

} // namespace halcyonite::platform
