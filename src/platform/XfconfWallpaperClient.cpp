/*
 * Reads and writes Xfce's desktop settings through blocking D-Bus calls to xfconf. Work on one
 * screen goes through single property calls, after a check that the screen has a picture recorded.
 * The searches for a colour or a shown picture instead fetch the whole backdrop subtree once and
 * decide from that map. A screen is named by its property prefix, so keys are built by appending
 * to the prefix and prefixes are recovered by chopping the key's end.
 */
#include "platform/XfconfWallpaperClient.h"

#include "platform/X11Connection.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QScreen>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace halcyonite::platform {

namespace {

// This bounds one call, not one operation: setting a picture can make three calls in a row, so it
// may block for up to 30 seconds.
constexpr int callTimeoutMs = 10000;
const QString channel = QStringLiteral("xfce4-desktop");
const QString pictureKey = QStringLiteral("/last-image");
// Unlike pictureKey this has no leading slash, because it also serves as the key in Options. Code
// that builds a property path must add the slash.
const QString styleKey = QStringLiteral("image-style");

// A monitor's workspace: the prefix of its "last-image" property.
const QRegularExpression screenPrefix(QStringLiteral("^/backdrop/screen[0-9]+/monitor[^/]+/workspace[0-9]+$"));

QDBusMessage xfconfCall(const QString& method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.xfce.Xfconf"), QStringLiteral("/org/xfce/Xfconf"),
                                          QStringLiteral("org.xfce.Xfconf"), method);
}

std::string failure(const char* what, const QDBusMessage& reply)
{
    return std::string("Xfce's settings service (xfconf) ") + what + ": " + reply.errorMessage().toStdString();
}

} // namespace

XfconfWallpaperClient::XfconfWallpaperClient(QDBusConnection bus) : bus_(std::move(bus)) {}

Expected<QStringList> XfconfWallpaperClient::screens()
{
    using Result = Expected<QStringList>;
    const auto read = backdropProperties();
    if (!read)
        return Result::failure(read.error());
    const QVariantMap& properties = *read;
    QStringList screens;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        if (it.key().endsWith(pictureKey)) {
            // "/backdrop/screen0/monitorHDMI-1/workspace0/last-image" loses its last 11 characters
            // and leaves the screen's prefix. A picture stored at another level, say directly
            // under a monitor, fails the pattern and is skipped.
            const QString prefix = it.key().chopped(pictureKey.size());
            if (screenPrefix.match(prefix).hasMatch())
                screens << prefix;
        }
    // The desktop records a picture for every monitor and workspace it
    // shows; none means there is no Xfce desktop to set one on.
    if (screens.isEmpty())
        return Result::failure("Xfce's settings (xfconf) hold no desktop picture to replace; is the desktop "
                               "(xfdesktop) running?");
    return screens;
}

// The result has two layers: a failure means the service could not answer, while a success holding
// no value means the property does not exist. Callers must test both before reading the value.
Expected<std::optional<QVariant>> XfconfWallpaperClient::property(const QString& name)
{
    using Result = Expected<std::optional<QVariant>>;
    QDBusMessage call = xfconfCall(QStringLiteral("GetProperty"));
    call << channel << name;
    const QDBusMessage reply = bus_.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // A missing property arrives as a D-Bus error, so it is told apart by name and turned into
        // an empty success.
        if (reply.errorName() == QLatin1String("org.xfce.Xfconf.Error.PropertyNotFound"))
            return std::optional<QVariant>();
        return Result::failure(failure("could not read the desktop's picture", reply));
    }
    return std::optional<QVariant>(qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant());
}

Status XfconfWallpaperClient::setProperty(const QString& name, const QVariant& value)
{
    QDBusMessage call = xfconfCall(QStringLiteral("SetProperty"));
    // The QDBusVariant wrapper sends the value as a D-Bus variant that carries its own type, so
    // strings and integers go through the same call.
    call << channel << name << QVariant::fromValue(QDBusVariant(value));
    const QDBusMessage reply = bus_.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return Status::failure(failure("refused the desktop picture", reply));
    return {};
}

Expected<bool> XfconfWallpaperClient::namesAScreen(const QString& screen)
{
    // The pattern is tested first, so a malformed name is answered without a bus call and cannot
    // be used to reach some other property.
    if (!screenPrefix.match(screen).hasMatch())
        return false;
    const auto picture = property(screen + pictureKey);
    if (!picture)
        return Expected<bool>::failure(picture.error());
    return picture->has_value();
}

std::optional<DesktopWallpaperClient::Options> XfconfWallpaperClient::desktopImageOptions(const QString& screen)
{
    // A desktop that cannot be asked has no options to keep; setting its
    // picture reports why.
    const auto named = namesAScreen(screen);
    if (!named)
        return Options{};
    if (!*named)
        return std::nullopt;
    const auto style = property(screen + QLatin1Char('/') + styleKey);
    // A style that is absent or cannot be read gives empty options, and setDesktopImage then
    // leaves the style alone.
    if (!style || !style->has_value())
        return Options{};
    return Options{{styleKey, **style}};
}

Status XfconfWallpaperClient::setDesktopImage(const QString& imagePath, const QString& screen, const Options& options)
{
    const auto named = namesAScreen(screen);
    if (!named)
        return Status::failure(named.error());
    // A screen without a recorded picture is left untouched and reported just like a success.
    if (!*named)
        return {};
    // The picture is written before the style, and a refusal here stops the style from being
    // written. If only the style fails, the new picture stays in place.
    if (const auto set = setProperty(screen + pictureKey, imagePath); !set)
        return set;
    // The style goes back as it came, with its own D-Bus type: the desktop
    // reads it as an integer.
    if (const auto style = options.find(styleKey); style != options.cend())
        return setProperty(screen + QLatin1Char('/') + styleKey, *style);
    return {};
}

namespace {

// A D-Bus array as it arrives inside a variant ("av" or "ad").
QVariantList listOf(const QVariant& value)
{
    // A value Qt has already turned into an ordinary list needs no demarshalling.
    if (!value.canConvert<QDBusArgument>())
        return value.toList();
    const QDBusArgument argument = value.value<QDBusArgument>();
    QVariantList list;
    argument.beginArray();
    while (!argument.atEnd()) {
        if (argument.currentType() == QDBusArgument::VariantType) {
            QDBusVariant element;
            argument >> element;
            list << element.variant();
        } else {
            QVariant element;
            argument >> element;
            list << element;
        }
    }
    argument.endArray();
    return list;
}

std::optional<QColor> rgbaColor(const QVariant& value)
{
    const QVariantList parts = listOf(value);
    if (parts.size() != 4)
        return std::nullopt;
    float channels[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const double component = parts[i].toDouble(&ok);
        // NaN would pass through the clamp unchanged, so non-finite parts reject the whole colour.
        // Finite ones are pulled into range: 1.5 becomes 1.0.
        if (!ok || !std::isfinite(component))
            return std::nullopt;
        channels[i] = float(std::clamp(component, 0.0, 1.0));
    }
    return QColor::fromRgbF(channels[0], channels[1], channels[2], channels[3]);
}

} // namespace

Expected<QVariantMap> XfconfWallpaperClient::backdropProperties()
{
    QDBusMessage call = xfconfCall(QStringLiteral("GetAllProperties"));
    call << channel << QStringLiteral("/backdrop");
    const QDBusMessage reply = bus_.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return Expected<QVariantMap>::failure(failure("could not list the desktop's pictures", reply));
    return qdbus_cast<QVariantMap>(reply.arguments().value(0));
}

// Prefers the screen asked for, then takes the first monitor and workspace with a usable colour,
// so the answer may belong to another screen. A failed read looks the same as having no colour.
std::optional<QColor> XfconfWallpaperClient::solidColor(const QString& screen)
{
    const auto read = backdropProperties();
    if (!read)
        return std::nullopt;
    const QVariantMap& properties = *read;
    const QString colorKey = QStringLiteral("/rgba1");
    const auto usable = [&](const QString& prefix) -> std::optional<QColor> {
        const QVariant style = properties.value(prefix + QLatin1Char('/') + styleKey);
        bool ok = false;
        // toInt runs before ok is read. A missing style also converts to 0 but leaves ok false, so
        // only a style explicitly stored as 0 counts.
        if (style.toInt(&ok) != 0 || !ok || !properties.contains(prefix + colorKey))
            return std::nullopt;
        return rgbaColor(properties.value(prefix + colorKey));
    };
    if (screenPrefix.match(screen).hasMatch())
        if (auto own = usable(screen))
            return own;
    // The map is in key order: the first monitor and workspace first.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        if (it.key().endsWith(colorKey)) {
            const QString prefix = it.key().chopped(colorKey.size());
            if (screenPrefix.match(prefix).hasMatch())
                if (auto color = usable(prefix))
                    return color;
        }
    return std::nullopt;
}

QString XfconfWallpaperClient::screenFor(const QString& monitor, int workspace)
{
    // "HDMI-1" and 2 give "/backdrop/screen0/monitorHDMI-1/workspace2". The screen part is fixed
    // at screen0.
    return QStringLiteral("/backdrop/screen0/monitor%1/workspace%2").arg(monitor).arg(workspace);
}

QString XfconfWallpaperClient::mainScreen(const QVariantMap& properties)
{
    // With no application object or no monitor the result is empty, which fails the prefix pattern
    // in desktopPicture and sends it on to its next choice.
    const QScreen* primary = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!primary)
        return {};
    // One picture for every workspace unless the desktop is told otherwise;
    // else the workspace the window manager shows.
    int workspace = 0;
    // An absent setting counts as single-workspace mode, and an absent number as workspace 0.
    if (properties.value(QStringLiteral("/backdrop/single-workspace-mode"), true).toBool()) {
        workspace = properties.value(QStringLiteral("/backdrop/single-workspace-number"), 0).toInt();
    } else if (const auto x = X11Connection::open()) {
        // Workspace numbers count from 0 here, as in the property paths, so the value is used as
        // it is. Without an X connection or this property, workspace 0 stands.
        const auto current = x->property32(x->root(), x->atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
        if (current && !current->empty())
            workspace = int(current->front());
    }
    return screenFor(primary->name(), workspace);
}

std::optional<QString> XfconfWallpaperClient::desktopPicture(const QString& screen)
{
    const auto read = backdropProperties();
    if (!read)
        return std::nullopt;
    const QVariantMap& properties = *read;
    const auto shown = [&](const QString& prefix) -> std::optional<QString> {
        if (!screenPrefix.match(prefix).hasMatch())
            return std::nullopt;
        // Style 0 shows the colour alone, whatever picture is remembered.
        const QVariant style = properties.value(prefix + QLatin1Char('/') + styleKey);
        bool ok = false;
        // Here a missing style does not hide the picture, whereas solidColor needs a stored 0
        // before it accepts a colour.
        if (style.isValid() && style.toInt(&ok) == 0 && ok)
            return std::nullopt;
        const QString path = properties.value(prefix + pictureKey).toString();
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    };
    if (auto own = shown(screen))
        return own;
    if (auto main = shown(mainScreen(properties)))
        return main;
    // Keys are ordered as text, so among the remaining candidates "workspace10" is tried before
    // "workspace2".
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        if (it.key().endsWith(pictureKey))
            if (auto picture = shown(it.key().chopped(pictureKey.size())))
                return picture;
    return std::nullopt;
}

} // namespace halcyonite::platform
