// Base URLs of the network clients: only HTTPS with a host, trailing slashes
// trimmed, the user's value over the build's default.

#include "platform/ServiceBaseUrl.h"
#include "platform/SettingsFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halcyonite::platform {
namespace {

TEST(ServiceBaseUrl, AcceptsOnlyHttpsWithAHost)
{
    struct Case {
        const char* text;
        const char* expected; // nullptr: refused
    };
    const Case cases[] = {
        {"https://downloads.example.org", "https://downloads.example.org"},
        {"https://downloads.example.org/", "https://downloads.example.org"},
        {"https://127.0.0.1:8443//", "https://127.0.0.1:8443"},
        {"  https://example.org/assets/ ", "https://example.org/assets"},
        {"http://downloads.example.org", nullptr},
        {"HTTPS://example.org", "HTTPS://example.org"},
        {"ftp://example.org", nullptr},
        {"https://", nullptr},
        {"https:///path", nullptr},
        {"example.org", nullptr},
        {"https://example.org/?a=1", nullptr},
        {"", nullptr},
        {"/", nullptr},
        {"https://user:secret@example.org", nullptr},
        {"https://user@example.org", nullptr},
        {"https://:secret@example.org", nullptr},
        {"http://user:secret@example.org", nullptr},
    };
    for (const auto& c : cases) {
        auto checked = ServiceBaseUrl::check(QString::fromUtf8(c.text));
        if (c.expected) {
            ASSERT_TRUE(checked) << c.text << ": " << checked.error();
            EXPECT_EQ(checked->toStdString(), c.expected);
        } else {
            EXPECT_FALSE(checked) << c.text;
            EXPECT_FALSE(checked.error().empty());
            // The reason goes to a terminal and the log.
            EXPECT_EQ(checked.error().find("secret"), std::string::npos) << checked.error();
        }
    }
}

TEST(ServiceBaseUrl, TheUsersValueWinsOverTheBuildDefault)
{
    QTemporaryDir dir;
    SettingsFile defaults(std::filesystem::path(dir.path().toStdString()) / "settings.plist");
    const auto key = ServiceBaseUrl::downloadServerKey;

    EXPECT_FALSE(ServiceBaseUrl::read(defaults, key, "")) << "no default and no value: nothing is requested";
    EXPECT_EQ(*ServiceBaseUrl::read(defaults, key, "https://build.example/"), "https://build.example");

    defaults.setString(key, "https://mine.example/");
    EXPECT_EQ(*ServiceBaseUrl::read(defaults, key, "https://build.example"), "https://mine.example");

    // A plain-HTTP value is refused, not replaced by the default.
    defaults.setString(key, "http://mine.example");
    EXPECT_FALSE(ServiceBaseUrl::read(defaults, key, "https://build.example"));
}

} // namespace
} // namespace halcyonite::platform
