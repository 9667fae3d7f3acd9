/*
 * Sorts and matches scene records without changing them. sceneTheme decides which theme a record
 * falls under, and both the name key and the per-theme list go through it, so the two agree about
 * a record whose theme text is unknown. The functions keep no state, and the list holds copies of
 * the records it picks.
 */
#include "scenes/SceneOrdering.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

namespace halcyonite {

Theme sceneTheme(const SceneRecord& record)
{
    return parseEnumOr(record.payload.themeRawValue, Theme::weather);
}

std::string trimmedSceneName(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size())).trimmed().toStdString();
}

std::string sceneNameKey(const SceneRecord& record)
{
    const QString name = QString::fromStdString(record.name).trimmed().toLower();
    // The key takes the parsed theme, not the stored text: "Dawn" with an unknown theme gets the
    // same key as "dawn" under weather.
    return std::string(rawValue(sceneTheme(record))) + "|" + name.toStdString();
}

namespace {

// A date that is not a number (only a damaged file holds one) sorts last
// rather than breaking the sort.
double sortTime(const SceneTime& time)
{
    return std::isnan(time.secondsSince2001) ? -std::numeric_limits<double>::infinity() : time.secondsSince2001;
}

} // namespace

std::vector<SceneRecord> scenesForTheme(std::span<const SceneRecord> scenes, Theme theme)
{
    std::vector<SceneRecord> listed;
    for (const auto& record : scenes)
        if (sceneTheme(record) == theme)
            listed.push_back(record);

    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(listed.begin(), listed.end(), [&](const SceneRecord& a, const SceneRecord& b) {
        if (sortTime(a.updatedAt) != sortTime(b.updatedAt))
            return sortTime(a.updatedAt) > sortTime(b.updatedAt);
        return collator.compare(QString::fromStdString(a.name), QString::fromStdString(b.name)) < 0;
    });
    return listed;
}

} // namespace halcyonite
