/*
 * Picks a free name beside a file, built from a UTC time stamp, and can rename the file to it.
 */
#include "platform/SetAsideName.h"

#include <QDateTime>

#include <cmath>
#include <string>
#include <system_error>

namespace halcyonite::platform {

namespace fs = std::filesystem;

fs::path setAsideName(const fs::path& file, double unixSeconds, std::string_view suffix)
{
    if (!std::isfinite(unixSeconds))
        unixSeconds = 0;
    const std::string stamp = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(unixSeconds), Qt::UTC)
                                  .toString(QStringLiteral("yyyyMMdd-HHmmss"))
                                  .toStdString();
    // At time 0 with the suffix ".json", a file "a.json" gives
    // "a.json.unreadable-19700101-000000.json", and if that is taken
    // "a.json.unreadable-19700101-000000-2.json".
    const std::string base = file.filename().string() + ".unreadable-" + stamp;
    fs::path candidate = file.parent_path() / (base + std::string(suffix));
    std::error_code error;
    for (int n = 2; fs::symlink_status(candidate, error).type() != fs::file_type::not_found; ++n)
        candidate = file.parent_path() / (base + "-" + std::to_string(n) + std::string(suffix));
    return candidate;
}

fs::path setAsideName(const fs::path& file, std::string_view suffix)
{
    return setAsideName(file, static_cast<double>(QDateTime::currentSecsSinceEpoch()), suffix);
}

Expected<fs::path> setFileAside(const fs::path& file, double unixSeconds)
{
    const fs::path aside = setAsideName(file, unixSeconds);
    std::error_code error;
    // A rename on Linux replaces an existing file without asking, which is why a free name is
    // looked for first. Staying in the same folder avoids a move between file systems.
    fs::rename(file, aside, error);
    if (error)
        return Expected<fs::path>::failure(error.message());
    return aside;
}

} // namespace halcyonite::platform
