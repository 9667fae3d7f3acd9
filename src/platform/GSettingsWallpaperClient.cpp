/*
 * Reads and writes the desktop background through GSettings, with one Schema value per desktop
 * naming the keys that hold it. Each method that touches the settings first looks the schema up
 * and builds a GSettings only from a schema it found. No GSettings object or value is kept between
 * calls, so a read starts from the desktop's current settings. solidColor builds on
 * desktopPicture: the plain colour counts only when that gives no readable file. All monitors
 * share one picture, so allScreens is the one screen name; the picture and colour readers take an
 * empty name as well.
 */
#include "platform/GSettingsWallpaperClient.h"

#include <QFileInfo>
#include <QUrl>

// GLib names a struct member "signals", which Qt defines as a keyword.
#undef signals
#include <gio/gio.h>

#include <memory>

namespace halcyonite::platform {

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so g_object_unref never gets null from
// here.
struct SettingsFree {
    void operator()(GSettings* settings) const { g_object_unref(settings); }
};
struct SchemaFree {
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};

// Gives an owned reference, or null when the schema is not installed or GLib has no default
// source. TRUE lets the lookup go on into parent sources, so a schema in a system directory is
// found behind a per-user one. The source itself is borrowed and must not be released here.
std::unique_ptr<GSettingsSchema, SchemaFree> lookUp(const char* id)
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    return std::unique_ptr<GSettingsSchema, SchemaFree>(source ? g_settings_schema_source_lookup(source, id, TRUE)
                                                               : nullptr);
}

// Empty text stands for a null key, a key the schema lacks and a key set to "" alike. The check
// comes first because GLib aborts the process when asked for a key that is not in the schema.
QString stringKey(GSettings* settings, GSettingsSchema* schema, const char* key)
{
    if (!key || !g_settings_schema_has_key(schema, key))
        return {};
    gchar* value = g_settings_get_string(settings, key);
    QString text = QString::fromUtf8(value);
    g_free(value);
    return text;
}

// A missing interface schema or a missing color-scheme key counts as not dark: stringKey then
// gives empty text, which does not equal "prefer-dark".
bool prefersDark()
{
    const auto schema = lookUp("org.gnome.desktop.interface");
    if (!schema)
        return false;
    std::unique_ptr<GSettings, SettingsFree> settings(g_settings_new_full(schema.get(), nullptr, nullptr));
    return stringKey(settings.get(), schema.get(), "color-scheme") == QLatin1String("prefer-dark");
}

} // namespace

// "picture-uri-dark" appears twice: in uriKeys, so that setDesktopImage writes it, and as
// darkUriKey, so that desktopPicture can choose it. "picture-uri" has to stay first, since the
// front key is the one read when dark does not apply.
const GSettingsWallpaperClient::Schema GSettingsWallpaperClient::gnome{"org.gnome.desktop.background",
                                                                       {"picture-uri", "picture-uri-dark"},
                                                                       nullptr,
                                                                       "picture-options",
                                                                       "picture-uri-dark"};
const GSettingsWallpaperClient::Schema GSettingsWallpaperClient::cinnamon{
    "org.cinnamon.desktop.background", {"picture-uri"}, nullptr, "picture-options"};
// The empty uriKeys sends desktopPicture to the plain path key, and leaves setDesktopImage only
// that key to write.
const GSettingsWallpaperClient::Schema GSettingsWallpaperClient::mate{
    "org.mate.background", {}, "picture-filename", "picture-options"};

GSettingsWallpaperClient::GSettingsWallpaperClient(Schema schema) : schema_(std::move(schema)) {}

Expected<QStringList> GSettingsWallpaperClient::screens()
{
    return QStringList{QString::fromLatin1(allScreens)};
}

std::optional<DesktopWallpaperClient::Options> GSettingsWallpaperClient::desktopImageOptions(const QString& screen)
{
    if (screen != QLatin1String(allScreens))
        return std::nullopt;
    const auto schema = lookUp(schema_.id);
    // A known screen whose options cannot be read gives an empty map, unlike the nullopt of an
    // unknown screen.
    if (!schema || !g_settings_schema_has_key(schema.get(), schema_.optionsKey))
        return Options{};
    std::unique_ptr<GSettings, SettingsFree> settings(g_settings_new_full(schema.get(), nullptr, nullptr));
    gchar* value = g_settings_get_string(settings.get(), schema_.optionsKey);
    Options options{{QString::fromLatin1(schema_.optionsKey), QString::fromUtf8(value)}};
    g_free(value);
    return options;
}

Status GSettingsWallpaperClient::setDesktopImage(const QString& imagePath, const QString& screen, const Options&)
{
    // The options are the desktop's own, and stay as they are.
    if (screen != QLatin1String(allScreens))
        return {};
    const auto schema = lookUp(schema_.id);
    if (!schema)
        return Status::failure(std::string("the desktop's background settings (") + schema_.id + ") are not installed");
    std::unique_ptr<GSettings, SettingsFree> settings(g_settings_new_full(schema.get(), nullptr, nullptr));
    const QByteArray uri = QUrl::fromLocalFile(imagePath).toEncoded();
    bool written = true;
    // Keys the installed schema lacks are skipped. The set call stands left of && so that it runs
    // even after an earlier key failed; swapped, one failure would keep the later keys from being
    // written.
    for (const char* key : schema_.uriKeys)
        if (g_settings_schema_has_key(schema.get(), key))
            written = g_settings_set_string(settings.get(), key, uri.constData()) && written;
    if (schema_.pathKey)
        written = g_settings_set_string(settings.get(), schema_.pathKey, imagePath.toUtf8().constData()) && written;
    // GSettings hands writes to its backend asynchronously; without this wait, a process that
    // exits soon afterwards could lose them.
    g_settings_sync();
    if (!written)
        return Status::failure(std::string("the desktop's background settings (") + schema_.id + ") are not writable");
    return {};
}

std::optional<QString> GSettingsWallpaperClient::desktopPicture(const QString& screen)
{
    if (!screen.isEmpty() && screen != QLatin1String(allScreens))
        return std::nullopt;
    // g_settings_new aborts the process for a schema that is not installed.
    const auto schema = lookUp(schema_.id);
    if (!schema)
        return std::nullopt;
    std::unique_ptr<GSettings, SettingsFree> settings(g_settings_new_full(schema.get(), nullptr, nullptr));
    // Under "none" the desktop draws no picture, whatever file its key still names.
    if (stringKey(settings.get(), schema.get(), schema_.optionsKey) == QLatin1String("none"))
        return std::nullopt;
    if (schema_.uriKeys.empty()) {
        const QString path = stringKey(settings.get(), schema.get(), schema_.pathKey);
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    }
    // prefersDark comes last because it opens a second schema, which is needed only where a dark
    // key exists. With GNOME's keys, "prefer-dark" selects "picture-uri-dark" and any other value
    // "picture-uri".
    const char* key = schema_.darkUriKey && g_settings_schema_has_key(schema.get(), schema_.darkUriKey) && prefersDark()
        ? schema_.darkUriKey
        : schema_.uriKeys.front();
    return localFile(stringKey(settings.get(), schema.get(), key));
}

std::optional<QColor> GSettingsWallpaperClient::solidColor(const QString& screen)
{
    if (!screen.isEmpty() && screen != QLatin1String(allScreens))
        return std::nullopt;
    const auto schema = lookUp(schema_.id);
    // This needs its own check: desktopPicture also gives nullopt for a missing schema, and that
    // result leads on to the GSettings built below.
    if (!schema)
        return std::nullopt;
    const std::optional<QString> picture = desktopPicture(screen);
    if (picture && QFileInfo(*picture).isFile() && QFileInfo(*picture).isReadable())
        return std::nullopt;
    std::unique_ptr<GSettings, SettingsFree> settings(g_settings_new_full(schema.get(), nullptr, nullptr));
    // A missing key reads as empty text, which makes an invalid colour and so ends as nullopt.
    const QColor color = QColor::fromString(stringKey(settings.get(), schema.get(), "primary-color"));
    if (!color.isValid())
        return std::nullopt;
    return color;
}

} // namespace halcyonite::platform
