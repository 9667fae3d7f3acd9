// Values handed to a script as JSON data: the escaped text is still the same
// JSON, and a real JavaScript engine reads every string back exactly,
// whatever characters it holds.

#include "platform/ScriptSafeJson.h"

#include <QJSEngine>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace halcyonite::platform {
namespace {

TEST(ScriptSafeJson, EscapingKeepsTheJsonTheSame)
{
    const std::string json = "{\"a\":\"x\xE2\x80\xA8y\xE2\x80\xA9z</script><\\/\"}";
    const std::string safe = scriptSafeJson(json);
    EXPECT_EQ(safe, "{\"a\":\"x\\u2028y\\u2029z<\\/script><\\/\"}");
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(safe)),
              QJsonDocument::fromJson(QByteArray::fromStdString(json)));
    // Other three-byte characters starting with E2 pass unchanged.
    EXPECT_EQ(scriptSafeJson("\"\xE2\x80\xA6\xE2\xB5\x98\""), "\"\xE2\x80\xA6\xE2\xB5\x98\"");
}

TEST(ScriptSafeJson, AScriptReadsEveryStringBackExactly)
{
    const QString texts[] = {
        QStringLiteral("/home/me/it's a \"black\"\npicture.png"),
        QStringLiteral("back\\slash\\\"; throw 1; //"),
        QStringLiteral("line\u2028separator and paragraph\u2029separator"),
        QStringLiteral("\r\t\b\f\x01 control"),
        QStringLiteral("</script><!-- -->"),
        QStringLiteral("\" + desktops().length + \""),
        QStringLiteral("\U0001F30A wave, \u00E9t\u00E9"),
    };
    QJSEngine engine;
    for (const QString& text : texts) {
        const QString script =
            QStringLiteral("(function (request) { return request.path; })(") + scriptLiteral({{"path", text}}) + ")";
        const QJSValue result = engine.evaluate(script);
        ASSERT_FALSE(result.isError()) << result.toString().toStdString() << " for " << text.toStdString();
        EXPECT_EQ(result.toString(), text);
    }
}

} // namespace
} // namespace halcyonite::platform
