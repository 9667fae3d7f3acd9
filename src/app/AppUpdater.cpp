#include "app/AppUpdater.h"

#include "platform/Log.h"
#include "settings/SettingsStore.h"

namespace halcyonite {

namespace {

// The two build settings of the update feed; both empty in this build.
constexpr const char* updateFeedURL = "";
constexpr const char* updatePublicKey = "";

bool isBlank(const char* text)
{
    return QString::fromUtf8(text).trimmed().isEmpty();
}

} // namespace

AppUpdater::AppUpdater(QObject* parent) : QObject(parent) {}

void AppUpdater::setSettingsStore(SettingsStore* store)
{
    settingsStore_ = store;
}

SettingsStore* AppUpdater::settingsStore() const
{
    return settingsStore_.data();
}

bool AppUpdater::isConfigured() const
{
    return !isBlank(updateFeedURL) && !isBlank(updatePublicKey);
}

QString AppUpdater::feedURLString() const
{
    return isBlank(updateFeedURL) ? QStringLiteral("<missing>") : QString::fromUtf8(updateFeedURL);
}

void AppUpdater::startUpdater()
{
    if (started_)
        return;
    started_ = true;
    if (!isConfigured())
        platform::log::error("Updates are disabled: the update feed URL or its public key is not configured");
}

void AppUpdater::checkForUpdatesManually()
{
    platform::log::error("Manual update check ignored: updates are not configured");
}

} // namespace halcyonite
