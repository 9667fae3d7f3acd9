#include "app/ServiceAddressCommand.h"

#include "app/SingleInstance.h"
#include "platform/ServiceBaseUrl.h"
#include "platform/SettingsFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocalSocket>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <string_view>

namespace halcyonite {

namespace {

struct AddressOption {
    const char* name;
    std::string_view key;
};

constexpr AddressOption addressOptions[] = {
    {"download-server", platform::ServiceBaseUrl::downloadServerKey},
    {"feedback-service", platform::ServiceBaseUrl::feedbackServiceKey},
};

void printLine(std::FILE* to, const QString& line)
{
    std::fprintf(to, "%s\n", line.toLocal8Bit().constData());
}

// Whether a Halcyonite of this settings folder answers on its socket (asked
// for nothing: it keeps its window as it is).
bool instanceRuns(const std::filesystem::path& settingsFolder)
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::serverName(QString::fromStdString(settingsFolder.string())));
    const bool runs = socket.waitForConnected(1000);
    socket.abort();
    return runs;
}

} // namespace

bool ServiceAddressCommand::requested(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        for (const AddressOption& option : addressOptions) {
            const std::string flag = std::string("--") + option.name;
            if (argv[i] == flag || std::strncmp(argv[i], (flag + "=").c_str(), flag.size() + 1) == 0)
                return true;
        }
    return false;
}

int ServiceAddressCommand::run(int argc, char** argv, const std::filesystem::path& settingsFolder)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sets the addresses of the services Halcyonite uses."));
    parser.addHelpOption();
    QList<QCommandLineOption> options;
    options.append({QStringLiteral("download-server"),
                    QStringLiteral("The https:// address of the folder-icon and cover server (\"\" for none)."),
                    QStringLiteral("address")});
    options.append({QStringLiteral("feedback-service"),
                    QStringLiteral("The https:// address of the feedback service (\"\" for none)."),
                    QStringLiteral("address")});
    parser.addOptions(options);
    if (!parser.parse(application.arguments())) {
        printLine(stderr, parser.errorText());
        return 1;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        printLine(stdout, parser.helpText());
        return 0;
    }

    // Every address is checked before any is stored: all or nothing.
    struct Change {
        std::string_view key;
        QString address;
    };
    std::vector<Change> changes;
    for (const AddressOption& option : addressOptions) {
        const QString name = QString::fromLatin1(option.name);
        if (!parser.isSet(name))
            continue;
        const QString text = parser.value(name).trimmed();
        if (text.isEmpty()) {
            changes.push_back({option.key, QString()});
            continue;
        }
        auto checked = platform::ServiceBaseUrl::check(text);
        if (!checked) {
            printLine(stderr, QStringLiteral("--%1: %2").arg(name, QString::fromStdString(checked.error())));
            return 1;
        }
        changes.push_back({option.key, *checked});
    }

    if (instanceRuns(settingsFolder)) {
        printLine(stderr,
                  QStringLiteral("Halcyonite is running: quit it first (Quit Halcyonite in its tray menu), "
                                 "then run this again. It would write its own settings over the change."));
        return 1;
    }

    platform::SettingsFile settings(settingsFolder / platform::SettingsFile::fileName);
    if (settings.writesBlocked()) {
        printLine(stderr,
                  QStringLiteral("The settings file %1 cannot be read and cannot be moved aside; "
                                 "nothing was changed.")
                      .arg(QString::fromStdString(settings.filePath().string())));
        return 1;
    }
    if (!settings.setAsidePath().empty())
        printLine(stderr,
                  QStringLiteral("The settings file could not be read; it was kept as %1.")
                      .arg(QString::fromStdString(settings.setAsidePath().string())));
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
