/*
 * Reads the position source from a stored JSON text: read() fetches the text, fromJson() parses
 * it, and a failure in either makes read() return the built-in defaults.
 */
#include "weather/LocationSourceSettings.h"

#include "platform/SettingsFile.h"
#include "settings/JsonObjectReader.h"
#include "settings/JsonReader.h"

#include <map>

namespace halcyonite {

std::optional<LocationSourceSettings> LocationSourceSettings::fromJson(std::string_view json)
{
    const auto document = JsonReader::read(json);
    if (!document)
        return std::nullopt;
    JsonObjectReader reader(*document);
    std::string plugin;
    std::map<std::string, std::string> parameters;
    reader.require("plugin", plugin).optional("parameters", parameters);
    // A parameters member that the reader rejects discards the plugin name too; the setting is
    // taken whole or not at all.
    if (!reader.ok() || plugin.empty())
        return std::nullopt;
    LocationSourceSettings settings;
    settings.plugin = QString::fromStdString(plugin);
    // The struct starts out with the default desktopId; without this, it would be passed along to
    // a plugin whose JSON names other parameters or none.
    settings.parameters.clear();
    for (const auto& [name, value] : parameters)
        settings.parameters.insert(QString::fromStdString(name), QString::fromStdString(value));
    return settings;
}

LocationSourceSettings LocationSourceSettings::read(const platform::SettingsFile& defaults)
{
    if (const auto text = defaults.stringValue(weatherLocationSourceKey))
        if (auto settings = fromJson(*text))
            return *settings;
    return {};
}

} // namespace halcyonite
