/*
 * Drives the desktop picture by composing small JavaScript programs, sending them to the shell
 * over D-Bus and decoding the JSON answer they print. run() is the shared path: it joins the
 * common head, one body and the common tail, passes the request in as a literal, and turns the
 * reply into a value or an error text. The methods for screens, options and pictures then
 * interpret that value. Solid colours take another route: they are parsed from the shell's
 * settings file without a script. Nothing is cached between calls, so an answer reflects the shell
 * or the file at that moment.
 */
#include "platform/PlasmaWallpaperClient.h"

#include "platform/ScriptSafeJson.h"

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

namespace halcyonite::platform {

namespace {

// Upper bound, in milliseconds, on how long run() blocks its thread waiting for the shell: ten
// seconds.
constexpr int callTimeoutMs = 10000;

// Every script looks the desktop up by id, answers one JSON line, and turns
// a failure of the shell's own calls (a locked desktop refusing its settings)
// into an answer rather than a half-done run.
constexpr std::string_view scriptHead = R"js((function (request) {
    function answer(value) { print(JSON.stringify({halcyoniteAnswer: {ok: value}})); }
    try {
        var all = desktops();
        var desktop = null;
        for (var i = 0; i < all.length; ++i) {
            if (String(all[i].id) === request.desktop) { desktop = all[i]; }
        }
        var imageGroup = ["Wallpaper", "org.kde.image", "General"];
)js";

// Closes the try block and the function that scriptHead opened, and leaves the call's parenthesis
// open; run() puts the request literal there and closes it. A body between the two must keep its
// own braces balanced.
constexpr std::string_view scriptTail = R"js(
    } catch (error) {
        print(JSON.stringify({halcyoniteAnswer: {error: String(error)}}));
    }
})()js";

// Needs no desktop. The ids go out as strings, the form in which the head compares them with
// request.desktop.
constexpr std::string_view listBody = R"js(
        var ids = [];
        for (var j = 0; j < all.length; ++j) { ids.push(String(all[j].id)); }
        answer(ids);
)js";

// Keeps three outcomes apart: null for an unknown desktop, an empty object when no fill mode is
// stored, and an object with FillMode otherwise. desktopImageOptions() relies on the difference
// between null and an object.
constexpr std::string_view optionsBody = R"js(
        if (!desktop) { answer(null); return; }
        desktop.currentConfigGroup = imageGroup;
        var fillMode = desktop.readConfig("FillMode");
        var options = {};
        if (fillMode !== undefined && fillMode !== null && fillMode !== "") { options.FillMode = fillMode; }
        answer(options);
)js";

// The config group is chosen before the writes because writeConfig writes into whichever group is
// current.
constexpr std::string_view setBody = R"js(
        if (!desktop) { answer(false); return; }
        desktop.wallpaperPlugin = "org.kde.image";
        desktop.currentConfigGroup = imageGroup;
        desktop.writeConfig("Image", request.image);
        for (var key in request.options) { desktop.writeConfig(key, request.options[key]); }
        answer(true);
)js";

// The shell numbers the primary screen 0; desktopForScreen gives that
// screen's desktop in the current activity.
constexpr std::string_view pictureBody = R"js(
        if (!desktop) { desktop = desktopForScreen(0); }
        if (!desktop || String(desktop.wallpaperPlugin) !== "org.kde.image") { answer(null); return; }
        desktop.currentConfigGroup = imageGroup;
        var image = desktop.readConfig("Image");
        answer(image === undefined || image === null ? null : String(image));
)js";

} // namespace

PlasmaWallpaperClient::PlasmaWallpaperClient(QDBusConnection bus) : bus_(std::move(bus)) {}

// Returns the value the body gave to answer(), or a failure for one of three causes: the D-Bus
// call failed, the script caught an exception, or no well-formed answer was printed. A null answer
// still counts as success, so callers check the value's type themselves.
Expected<QJsonValue> PlasmaWallpaperClient::run(std::string_view body, const QJsonObject& request)
{
    using Result = Expected<QJsonValue>;
    QString script = QString::fromUtf8(scriptHead.data(), qsizetype(scriptHead.size()));
    script += QString::fromUtf8(body.data(), qsizetype(body.size()));
    script += QString::fromUtf8(scriptTail.data(), qsizetype(scriptTail.size()));
    // The literal becomes the argument of the function expression, so the script ends in the shape
    // (function (request) {...})({...});
    script += scriptLiteral(request) + QStringLiteral(");\n");

    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                       QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
    call << script;
    const QDBusMessage reply = bus_.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return Result::failure("KDE Plasma's shell did not run the desktop script: "
                               + reply.errorMessage().toStdString());
    // The shell answers with everything printed while the script ran (its
    // own warnings too, with or without line breaks between prints); ours
    // is the last thing printed, a JSON object under a key of its own.
    const QString printed = reply.arguments().value(0).toString();
    // Searching from the end skips earlier output: for warning{"halcyoniteAnswer":{"ok":["12"]}}
    // start is 7, and the text from there on is parsed as one document. The match depends on
    // JSON.stringify writing no spaces. Without a match start is -1 and the answer stays empty,
    // which leads to the last failure below.
    const qsizetype start = printed.lastIndexOf(QLatin1String("{\"halcyoniteAnswer\":"));
    const QJsonObject answer = start < 0 ? QJsonObject()
                                         : QJsonDocument::fromJson(printed.mid(start).trimmed().toUtf8())
                                               .object()
                                               .value(QLatin1String("halcyoniteAnswer"))
                                               .toObject();
    if (answer.contains(QLatin1String("error")))
        return Result::failure("KDE Plasma's shell refused the desktop picture: "
                               + answer.value(QLatin1String("error")).toString().toStdString());
    // Tests for the key and not for its value, because null and false are answers too. At most 200
    // characters of the output go into the message.
    if (!answer.contains(QLatin1String("ok")))
        return Result::failure("KDE Plasma's shell gave no answer to the desktop script: "
                               + printed.left(200).toStdString());
    return answer.value(QLatin1String("ok"));
}

Expected<QStringList> PlasmaWallpaperClient::screens()
{
    const auto answer = run(listBody, {});
    if (!answer)
        return Expected<QStringList>::failure(answer.error());
    QStringList ids;
    for (const QJsonValue& id : answer->toArray())
        ids << id.toString();
    return ids;
}

// An empty map means there is nothing to write back, either because the script failed or because
// no fill mode is stored. nullopt means the shell did answer but found no such desktop.
std::optional<DesktopWallpaperClient::Options> PlasmaWallpaperClient::desktopImageOptions(const QString& screen)
{
    const auto answer = run(optionsBody, {{QStringLiteral("desktop"), screen}});
    // A desktop the shell cannot be asked about has no options to keep;
    // setting its picture reports why.
    if (!answer)
        return Options{};
    if (!answer->isObject())
        return std::nullopt;
    return answer->toObject().toVariantMap();
}

Status PlasmaWallpaperClient::setDesktopImage(const QString& imagePath, const QString& screen, const Options& options)
{
    // The fully encoded URL reads back as the same file whatever the
    // image wallpaper parses it with.
    const QString image = QString::fromLatin1(QUrl::fromLocalFile(imagePath).toEncoded());
    const auto answer = run(setBody,
                            {{QStringLiteral("desktop"), screen},
                             {QStringLiteral("image"), image},
                             {QStringLiteral("options"), QJsonObject::fromVariantMap(options)}});
    if (!answer)
        return Status::failure(answer.error());
    return {};
}

std::optional<QString> PlasmaWallpaperClient::desktopPicture(const QString& screen)
{
    const auto answer = run(pictureBody, {{QStringLiteral("desktop"), screen}});
    // pictureBody answers null for a desktop with another wallpaper plugin; isString() turns that
    // into nullopt, the same result as a failed call.
    if (!answer || !answer->isString())
        return std::nullopt;
    const std::optional<QString> path = localFile(answer->toString());
    if (path && QFileInfo(*path).isDir())
        return packageImage(*path);
    return path;
}

std::optional<QString> PlasmaWallpaperClient::packageImage(const QString& package)
{
    // A wallpaper package holds its picture in sizes, each file named by
    // its pixel size ("3840x2160.png"); the largest is the sharpest.
    static const QRegularExpression sizeName(QStringLiteral("^([0-9]+)x([0-9]+)\\.[A-Za-z0-9]+$"));
    // cleanPath folds the double slash that arises when the package path ends in one: /a/b/ gives
    // /a/b/contents/images. A folder that does not exist lists no files, so the result is then
    // nullopt.
    const QDir images(QDir::cleanPath(package + QStringLiteral("/contents/images")));
    std::optional<QString> best;
    qint64 bestArea = 0;
    for (const QFileInfo& file : images.entryInfoList(QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch size = sizeName.match(file.fileName());
        if (!size.hasMatch())
            continue;
        // Ranks by pixel count in 64 bits: 3840x2160 gives 8294400 and beats 1080x1920 with
        // 2073600.
        const qint64 area = size.captured(1).toLongLong() * size.captured(2).toLongLong();
        // Strictly greater, so of two pictures with equal area the first by name stays, and one
        // with a zero side is never taken because bestArea starts at 0.
        if (area > bestArea) {
            bestArea = area;
            best = file.filePath();
        }
    }
    return best;
}

namespace {

// "Color=r,g,b" or "r,g,b,a" (0...255), or a "#rrggbb" name.
std::optional<QColor> plasmaColor(const QString& value)
{
    if (value.startsWith(QLatin1Char('#'))) {
        const QColor named = QColor::fromString(value);
        return named.isValid() ? std::optional<QColor>(named) : std::nullopt;
    }
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    // Alpha starts at 255, so a three-part value is opaque: 29,99,153 gives the channels 29, 99,
    // 153 and 255.
    int channels[4] = {0, 0, 0, 255};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        channels[i] = parts[i].trimmed().toInt(&ok);
        // One bad or out-of-range part rejects the whole colour; nothing is clamped.
        if (!ok || channels[i] < 0 || channels[i] > 255)
            return std::nullopt;
    }
    return QColor(channels[0], channels[1], channels[2], channels[3]);
}

} // namespace

// Works in two passes: the first gathers plugins and colours wherever they stand in the text, the
// second picks one. The given screen's own colour wins, then the first usable one in file order,
// else nullopt.
std::optional<QColor> PlasmaWallpaperClient::solidColorIn(const QString& appletsrcText, const QString& screen)
{
    // Per containment: its wallpaper plugin, and the colour plugin's colour.
    QMap<QString, QString> plugins;
    QMap<QString, QString> colors;
    // Ids by first appearance. The maps sort their keys as text, which would put 10 before 9.
    QStringList order;
    QStringList group;
    for (const QString& rawLine : appletsrcText.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Strips the outer brackets and splits at the inner ones:
            // [Containments][12][Wallpaper][org.kde.color][General] becomes five parts with the id
            // 12 in group[1]. The lines that follow belong to this group until the next header.
            group = line.mid(1, line.size() - 2).split(QStringLiteral("]["));
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines without a key (equals is -1 or 0); the size test keeps group[0] and group[1]
        // in range.
        if (equals <= 0 || group.size() < 2 || group[0] != QLatin1String("Containments"))
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        const QString& id = group[1];
        if (!order.contains(id))
            order << id;
        // The number of parts separates a containment's own settings (two) from those of groups
        // nested under the same id.
        if (group.size() == 2 && key == QLatin1String("wallpaperplugin"))
            plugins[id] = value;
        else if (group.size() == 5 && group[2] == QLatin1String("Wallpaper")
                 && group[3] == QLatin1String("org.kde.color") && group[4] == QLatin1String("General")
                 && key == QLatin1String("Color"))
            colors[id] = value;
    }
    const auto usable = [&](const QString& id) -> std::optional<QColor> {
        // A stored colour alone does not count: it can stand beside a different current plugin.
        if (plugins.value(id) != QLatin1String("org.kde.color") || !colors.contains(id))
            return std::nullopt;
        return plasmaColor(colors.value(id));
    };
    if (!screen.isEmpty())
        if (auto own = usable(screen))
            return own;
    for (const QString& id : order)
        if (auto color = usable(id))
            return color;
    return std::nullopt;
}

std::optional<QColor> PlasmaWallpaperClient::solidColor(const QString& screen)
{
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + QStringLiteral("/plasma-org.kde.plasma.desktop-appletsrc"));
    // A settings file that cannot be opened counts as no colour.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return solidColorIn(QString::fromUtf8(file.readAll()), screen);
}

} // namespace halcyonite::platform
