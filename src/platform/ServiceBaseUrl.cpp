#include "platform/ServiceBaseUrl.h"

#include "platform/Log.h"
#include "platform/SettingsFile.h"

#include <QUrl>

namespace halcyonite::platform {

namespace {

bool isSchemeCharacter(QChar c, bool first)
{
    const bool letter =
        (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    return letter
        || (!first
            && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-')
                || c == QLatin1Char('.')));
}

bool endsAuthority(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('?') || c == QLatin1Char('#');
}

bool mayHoldUserInfo(const QString& text)
{
    // Read by hand, not by a URL parser: text a parser refuses (a bad port,
    // a stray space) can still carry a password, and parsers disagree on
    // where the authority of a malformed address starts and ends (a browser
    // reads "https:/bob:pw@host" as user "bob"). The authority is taken to
    // start after the scheme and any slashes, and to end at the first
    // character that ends it in any reading; an '@' in it is user info.
    qsizetype i = 0;
    while (i < text.size() && isSchemeCharacter(text.at(i), i == 0))
        ++i;
    i = i > 0 && i < text.size() && text.at(i) == QLatin1Char(':') ? i + 1 : 0;
    while (i < text.size() && (text.at(i) == QLatin1Char('/') || text.at(i) == QLatin1Char('\\')))
        ++i;
    for (; i < text.size() && !endsAuthority(text.at(i)); ++i)
        if (text.at(i) == QLatin1Char('@'))
            return true;
    return false;
}

const char* const userInfoRefusal = "the address carries a user name or password, which would be kept in the "
                                    "clear in the settings file; give the address without them";

// The text in quotes for a refusal, or "the address" when it holds an '@'
// anywhere: a malformed address is read differently by every parser, so no
// reading is trusted to have found its user info.
std::string quoted(const QString& text)
{
    if (text.contains(QLatin1Char('@')))
        return "the address";
    return "\"" + text.toStdString() + "\"";
}

} // namespace

Expected<QString> ServiceBaseUrl::check(const QString& text)
{
    using Result = Expected<QString>;
    QString trimmed = text.trimmed();
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    if (trimmed.isEmpty())
        return Result::failure("no server is set");
    // Before anything that quotes the text, whatever else is wrong with it:
    // the refusal goes to a terminal, the log and the status lines.
    if (mayHoldUserInfo(trimmed))
        return Result::failure(userInfoRefusal);
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return Result::failure(quoted(text) + " is not a URL");
    if (!url.userName().isEmpty() || !url.password().isEmpty())
        return Result::failure(userInfoRefusal);
    if (url.scheme() != QLatin1String("https"))
        return Result::failure(quoted(text) + " is not an https:// address");
    if (url.host().isEmpty())
        return Result::failure(quoted(text) + " names no host");
    if (url.hasQuery() || url.hasFragment())
        return Result::failure(quoted(text) + " has a query or fragment");
    return trimmed;
}

namespace {

QString namedText(const SettingsFile& defaults, std::string_view key, std::string_view buildDefault)
{
    const auto stored = defaults.stringValue(key);
    return stored ? QString::fromStdString(*stored)
                  : QString::fromUtf8(buildDefault.data(), static_cast<qsizetype>(buildDefault.size()));
}

} // namespace

bool ServiceBaseUrl::isNamed(const SettingsFile& defaults, std::string_view key, std::string_view buildDefault)
{
    return !namedText(defaults, key, buildDefault).trimmed().isEmpty();
}

Expected<QString> ServiceBaseUrl::read(const SettingsFile& defaults, std::string_view key,
                                       std::string_view buildDefault)
{
    const QString text = namedText(defaults, key, buildDefault);
    auto checked = check(text);
    // An unset server is the ordinary state of a build that names none; a
    // value that is set and refused is worth a line.
    if (!checked && !text.trimmed().isEmpty())
        log::info(std::string(key) + ": " + checked.error() + "; nothing is requested");
    return checked;
}

} // namespace halcyonite::platform
