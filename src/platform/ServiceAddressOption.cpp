/*
 * Turns the table of address options into text a person can type into a shell. A setting's key is
 * looked up in the table, and the option found is joined to the shortest command that starts this
 * very program. That command comes from comparing resolved file paths along PATH, with the home
 * folder shortened otherwise.
 */
#include "platform/ServiceAddressOption.h"

#include "platform/Paths.h"
#include "platform/ServiceBaseUrl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace halcyonite::platform {

namespace {

constexpr ServiceAddressOption options[] = {
    {"download-server", ServiceBaseUrl::downloadServerKey,
     "store the https:// address of the folder-icon and cover server (\"\" for none), then exit"},
    {"feedback-service", ServiceBaseUrl::feedbackServiceKey,
     "store the https:// address of the feedback service (\"\" for none), then exit"},
};

// A path that does not exist resolves to an empty string; it is then only tidied as text, so a
// comparison still has something to work with.
QString canonical(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(path) : resolved;
}

} // namespace

std::span<const ServiceAddressOption> ServiceAddressOption::all()
{
    return options;
}

const ServiceAddressOption* ServiceAddressOption::forKey(std::string_view key)
{
    for (const ServiceAddressOption& option : options)
        if (option.key == key)
            return &option;
    return nullptr;
}

QString ServiceAddressOption::howToSet(std::string_view key)
{
    const ServiceAddressOption* option = forKey(key);
    if (!option)
        return {};
    // applicationFilePath needs an application object; without one the empty path makes
    // programCommand fall back to the plain name.
    const QString program =
        programCommand(QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString(),
                       qEnvironmentVariable("PATH"), QString::fromStdString(Paths::home().string()));
    return QStringLiteral("To set one, quit Halcyonite and run: ") + program + QStringLiteral(" --")
        + QString::fromLatin1(option->name.data(), qsizetype(option->name.size()))
        + QStringLiteral(" https://\u2026");
}

QString ServiceAddressOption::programCommand(const QString& programPath, const QString& pathVariable,
                                             const QString& home)
{
    if (programPath.isEmpty())
        return QStringLiteral("halcyonite");
    const QString program = canonical(programPath);
    const QString name = QFileInfo(program).fileName();
    // The first folder of PATH that holds the name is what the shell runs.
    for (const QString& folder : pathVariable.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QFileInfo candidate(QDir(folder).filePath(name));
        if (!candidate.isFile() || !candidate.isExecutable())
            continue;
        if (canonical(candidate.filePath()) == program)
            return name;
        // An earlier folder holds another program of this name, so the bare name would start the
        // wrong one.
        break;
    }
    const QString homeFolder = home.isEmpty() ? QString() : canonical(home);
    // The added slash keeps /home/ab from matching /home/abc/bin/halcyonite.
    if (!homeFolder.isEmpty() && program.startsWith(homeFolder + QLatin1Char('/')))
        return QStringLiteral("~") + program.mid(homeFolder.size());
    return program;
}

} // namespace halcyonite::platform
