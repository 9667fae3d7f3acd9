/*
 * Owns the update controller and its dialog window, and serves as the controller's delegate.
 * startUpdater() turns the configuration into the controller's options, builds the controller and
 * then the window on its dialog model, and schedules the first check. The check methods test
 * controller_, which stays null when the feed or key is missing. During a cycle the controller
 * reports back through the delegate methods, which write to the log; willInstallUpdate() also
 * saves the settings, using the store and file handed over by setSettingsStore().
 */
#include "app/AppUpdater.h"

#include "app/UpdateDialog.h"
#include "app/UpdaterController.h"
#include "platform/Log.h"
#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"

#include <QTimer>

namespace halcyonite {

namespace log = platform::log;

namespace {

// Text of nothing but spaces counts as missing too.
bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

std::string text(const QString& value)
{
    return value.toStdString();
}

std::string knownOr(const QString& value)
{
    return value.isEmpty() ? std::string("unknown") : value.toStdString();
}

} // namespace

// The four macros must be defined as string literals when this is compiled. The remaining fields
// keep their empty defaults.
AppUpdater::Configuration AppUpdater::Configuration::fromBuild()
{
    Configuration configuration;
    configuration.feedUrl = QStringLiteral(HALCYONITE_UPDATE_FEED_URL);
    configuration.publicKey = QStringLiteral(HALCYONITE_UPDATE_PUBLIC_KEY);
    configuration.shortVersion = QStringLiteral(HALCYONITE_SHORT_VERSION);
    configuration.buildVersion = QStringLiteral(HALCYONITE_BUILD_VERSION);
    return configuration;
}

AppUpdater::AppUpdater(QObject* parent) : AppUpdater(Configuration::fromBuild(), parent) {}

AppUpdater::AppUpdater(Configuration configuration, QObject* parent)
    : QObject(parent), configuration_(std::move(configuration))
{}

AppUpdater::~AppUpdater()
{
    // The window goes first because it was built on the controller's dialog model. Doing both here
    // keeps the other members alive meanwhile: left to member destruction, settingsStore_ would go
    // before controller_, which holds this object as its delegate.
    dialogWindow_.reset();
    controller_.reset();
}

void AppUpdater::setSettingsStore(SettingsStore* store, platform::SettingsFile* defaults)
{
    // The store is held by a QPointer, which turns null when the store is deleted. The settings
    // file is a plain pointer and must stay alive as long as an update can be installed.
    settingsStore_ = store;
    defaults_ = defaults;
}

SettingsStore* AppUpdater::settingsStore() const
{
    return settingsStore_.data();
}

// Tells only that both values are present, not that the URL or the key is valid.
bool AppUpdater::isConfigured() const
{
    return !isBlank(configuration_.feedUrl) && !isBlank(configuration_.publicKey);
}

QString AppUpdater::feedURLString() const
{
    return configuration_.feedUrl.isEmpty() ? QStringLiteral("<missing>") : configuration_.feedUrl;
}

void AppUpdater::startUpdater()
{
    if (controller_ || started_)
        return;
    // Set even when the configuration turns out to be missing, so a second call does not write the
    // error again. isStarted() is then true while controller() is null.
    started_ = true;
    if (!isConfigured()) {
        log::error("Updates are disabled: the update feed URL or its public key is not configured");
        return;
    }
    UpdaterController::Options options;
    options.feedUrl = configuration_.feedUrl;
    options.publicKey = configuration_.publicKey;
    options.currentShortVersion = configuration_.shortVersion;
    options.currentBuildVersion = configuration_.buildVersion;
    options.trustedCertificates = configuration_.trustedCertificates;
    options.updatesFolder = configuration_.updatesFolder;
    options.openFolder = configuration_.openFolder;
    controller_ = std::make_unique<UpdaterController>(std::move(options), *this);
    // Needs the controller made just above, whose dialog model it takes by reference. A factory
    // may return null, which leaves the updater without a window.
    dialogWindow_ = configuration_.makeDialogWindow ? configuration_.makeDialogWindow(controller_->dialog())
                                                    : std::make_unique<UpdateDialog>(controller_->dialog());
    log::info("Software updates started with the feed " + text(feedURLString()));
    scheduleLaunchBackgroundCheck();
}

void AppUpdater::scheduleLaunchBackgroundCheck()
{
    if (!controller_)
        return;
    // With this object as context, the call is dropped if the updater is destroyed before the
    // delay ends.
    QTimer::singleShot(launchCheckDelay, this, &AppUpdater::runLaunchBackgroundCheck);
}

void AppUpdater::runLaunchBackgroundCheck()
{
    if (!controller_)
        return;
    // A busy controller means this check is skipped, not put off: nothing here tries again.
    if (controller_->canCheckForUpdates()) {
        log::info("Running launch background update check");
        controller_->checkForUpdatesInBackground();
    } else {
        log::info("Launch background check skipped: updater currently busy");
    }
}

void AppUpdater::checkForUpdatesManually()
{
    if (!controller_) {
        log::error("Manual update check ignored: updates are not configured");
        return;
    }
    log::info("Manual update check requested");
    // No busy test as in the background check; the controller decides what a request during a
    // running cycle does.
    controller_->checkForUpdates();
}

void AppUpdater::didLoadFeed(const UpdateFeed& feed)
{
    // front() on an empty list is undefined, so this case has to return first.
    if (feed.items.empty()) {
        log::info("Update feed fetched and parsed (0 items)");
        return;
    }
    // The first item in the feed's own order; no versions are compared here.
    const UpdateFeedItem& first = feed.items.front();
    log::info("Update feed fetched and parsed (" + std::to_string(feed.items.size())
              + " items). Latest listed: short=" + text(first.shortVersion) + " build=" + text(first.buildVersion));
}

void AppUpdater::didFindValidUpdate(const UpdateFeedItem& update)
{
    log::info("Update available. Current short=" + knownOr(configuration_.shortVersion)
              + " build=" + knownOr(configuration_.buildVersion) + "; latest short=" + text(update.shortVersion)
              + " build=" + text(update.buildVersion));
}

void AppUpdater::didNotFindUpdate(const QString& reason)
{
    log::info("No update available: " + text(reason));
}

void AppUpdater::willDownloadUpdate(const UpdateFeedItem&, const QUrl& request)
{
    // The encoded form keeps the address in one piece in the log: a space in a file name appears
    // as %20.
    log::info("Downloading update from "
              + (request.isEmpty() ? std::string("<unknown URL>") : text(request.toString(QUrl::FullyEncoded))));
}

void AppUpdater::didFailToDownloadUpdate(const UpdateFeedItem& update, const QString& error)
{
    log::error("Update download failed for " + text(update.buildVersion) + ": " + text(error));
}

void AppUpdater::willInstallUpdate(const UpdateFeedItem& update)
{
    // Saved and written before the line and before the update is moved into
    // place: the settings file is otherwise written a moment after a change,
    // and what comes next (the user installing and restarting) may not wait
    // for it.
    if (settingsStore_) {
        // The runtime state has to be in the settings before synchronize() writes them out. A
        // failed write is logged but does not hold back the installation, and without a settings
        // file only this first step runs.
        settingsStore_->persistRuntimeState();
        if (defaults_ && !defaults_->synchronize())
            log::error("The settings file could not be written before installing update " + text(update.buildVersion));
    }
    log::info("Update " + text(update.buildVersion) + " is verified and will install (signature validation passed)");
}

void AppUpdater::didAbortUpdate(const QString& error)
{
    log::error("Update cycle aborted: " + text(error));
}

void AppUpdater::didFinishUpdateCycle(const std::optional<QString>& error)
{
    // Having a value is what marks a failure, so even an empty text is logged as an error.
    if (error)
        log::error("Update cycle finished with error: " + text(*error));
    else
        log::info("Update cycle finished successfully");
}

} // namespace halcyonite
