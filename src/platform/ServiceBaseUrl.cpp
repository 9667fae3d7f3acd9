#include "platform/ServiceBaseUrl.h"

#include "platform/Log.h"
#include "platform/SettingsFile.h"

#include <QUrl>

namespace halcyonite::platform {

Expected<QString> ServiceBaseUrl::check(const QString& text)
{
    using Result = Expected<QString>;
    QString trimmed = text.trimmed();
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    if (trimmed.isEmpty())
        return Result::failure("no server is set");
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return Result::failure("\"" + text.toStdString() + "\" is not a URL");
    // Checked before anything that quotes the text: the password is not
    // repeated on a terminal or in the log either.
    if (!url.userName().isEmpty() || !url.password().isEmpty())
        return Result::failure("the address carries a user name or password, which would be kept in the clear in "
                               "the settings file; give the address without them");
    if (url.scheme() != QLatin1String("https"))
        return Result::failure("\"" + text.toStdString() + "\" is not an https:// address");
    if (url.host().isEmpty())
        return Result::failure("\"" + text.toStdString() + "\" names no host");
    if (url.hasQuery() || url.hasFragment())
        return Result::failure("\"" + text.toStdString() + "\" has a query or fragment");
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
