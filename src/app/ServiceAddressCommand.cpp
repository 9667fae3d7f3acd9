/*
 * Stores or removes service addresses in the settings file and returns the process's exit status.
 * The work runs in a fixed order: check every address, take the instance lock, open the file,
 * apply the changes, write them out, and only then report them. Each failure prints its cause to
 * standard error and returns 1 at once.
 */
#include "app/ServiceAddressCommand.h"

#include "app/SingleInstance.h"
#include "platform/ServiceBaseUrl.h"
#include "platform/SettingsFile.h"

#include <QString>

#include <cstdio>
#include <string_view>

namespace halcyonite {

namespace {

void printLine(std::FILE* to, const QString& line)
{
    std::fprintf(to, "%s\n", line.toLocal8Bit().constData());
}

} // namespace

int ServiceAddressCommand::run(const std::vector<CommandLine::AddressChange>& addresses,
                               const std::filesystem::path& settingsFolder)
{
    // Every address is checked before any is stored: all or nothing.
    struct Change {
        // A view, not a copy: what it points to must outlive the list of changes.
        std::string_view key;
        QString address;
    };
    std::vector<Change> changes;
    for (const CommandLine::AddressChange& address : addresses) {
        const QString text = QString::fromStdString(address.address).trimmed();
        // An empty address, or one of spaces only, asks for removal and skips the check, which is
        // for real addresses. For example, --download-server "" ends as "download_server_base_url
        // removed".
        if (text.isEmpty()) {
            changes.push_back({address.key, QString()});
            continue;
        }
        auto checked = platform::ServiceBaseUrl::check(text);
        if (!checked) {
            printLine(stderr,
                      QStringLiteral("--%1: %2")
                          .arg(QString::fromStdString(address.option), QString::fromStdString(checked.error())));
            return 1;
        }
        // What is kept is the text the check returned, not the text typed.
        changes.push_back({address.key, *checked});
    }

    // Held until the command ends: a start meanwhile waits for it.
    SingleInstance instance(QString::fromStdString(settingsFolder.string()));
    switch (instance.holdWhileNoneRuns()) {
    case SingleInstance::Hold::held: break;
    case SingleInstance::Hold::running:
        printLine(stderr,
                  QStringLiteral("Halcyonite is running: quit it first (Quit Halcyonite in its tray menu), "
                                 "then run this again. It would write its own settings over the change."));
        return 1;
    case SingleInstance::Hold::noLock:
        printLine(stderr,
                  QStringLiteral("Cannot tell whether Halcyonite is running: no lock over %1 can be had; "
                                 "nothing was changed.")
                      .arg(QString::fromStdString(settingsFolder.string())));
        return 1;
    }

    // Opened only once the lock is held, so no running instance can change the file between this
    // read and the write below.
    platform::SettingsFile settings(settingsFolder / platform::SettingsFile::fileName);
    if (settings.writesBlocked()) {
        printLine(stderr,
                  QStringLiteral("The settings file %1 cannot be read and cannot be moved aside; "
                                 "nothing was changed.")
                      .arg(QString::fromStdString(settings.filePath().string())));
        return 1;
    }
    // Not a failure: the unreadable file is kept under another name, and the command goes on to
    // store the addresses.
    if (!settings.setAsidePath().empty())
        printLine(stderr,
                  QStringLiteral("The settings file could not be read; it was kept as %1.")
                      .arg(QString::fromStdString(settings.setAsidePath().string())));
    // Applied in the order given, so when a key comes twice the last one stands, though the report
    // below prints a line for both.
    for (const Change& change : changes) {
        if (change.address.isEmpty())
            settings.remove(change.key);
        else
            settings.setString(change.key, change.address.toStdString());
    }
    if (!settings.synchronize()) {
        printLine(stderr,
                  QStringLiteral("The settings file %1 could not be written.")
                      .arg(QString::fromStdString(settings.filePath().string())));
        return 1;
    }
    for (const Change& change : changes) {
        // The view's length is passed along because a string_view need not end in a null
        // character.
        const QString key = QString::fromLatin1(change.key.data(), qsizetype(change.key.size()));
        printLine(stdout,
                  change.address.isEmpty() ? QStringLiteral("%1 removed").arg(key)
                                           : QStringLiteral("%1 = %2").arg(key, change.address));
    }
    printLine(stdout,
              QStringLiteral("in %1; Halcyonite uses it from its next start.")
                  .arg(QString::fromStdString(settings.filePath().string())));
    return 0;
}

} // namespace halcyonite
