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

// The refusal goes to a terminal, the log and status lines: a password in
// the text is never repeated, whatever else is wrong with the address, and
// however a parser would read it.
TEST(ServiceBaseUrl, NeverRepeatsAPasswordWhateverElseIsWrong)
{
    const char* const cases[] = {
        "https://bob:hunter2@x.example:99999",
        " https://bob:hunter2@x.example:99999/ ",
        "https://bob:hunter2@x example",
        "https://bob:hunter2@x.example/?q=1",
        "https://bob:hunter2@x.example#top",
        "https://bob:hunter2@",
        "https://bob:hunter2@/path",
        "https://bob:hunter2@[::1",
        "http://bob:hunter2@x.example:99999",
        "ftp://bob:hunter2@x.example",
        "bob:hunter2@x.example",
        "https:bob:hunter2@x.example",
        "https:/bob:hunter2@x.example",
        "https:///bob:hunter2@x.example",
        "https://x.example\\bob:hunter2@y.example",
        "https://x.example/a b/bob:hunter2@y.example",
        "https://:hunter2@x.example:99999",
    };
    for (const char* text : cases) {
        const auto checked = ServiceBaseUrl::check(QString::fromUtf8(text));
        ASSERT_FALSE(checked) << text;
        EXPECT_EQ(checked.error().find("hunter2"), std::string::npos) << text << " -> " << checked.error();
    }
    // An '@' in the path of a sound address is no user info.
    const auto withAnAt = ServiceBaseUrl::check("https://x.example/@team");
    ASSERT_TRUE(withAnAt) << withAnAt.error();
    EXPECT_EQ(*withAnAt, "https://x.example/@team");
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
