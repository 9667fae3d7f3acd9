/*
 * Filters candidate numbers in ascending order, asking for a candidate's texts only when there is
 * something to search for.
 */
#include "ui/pickers/PickerSearch.h"

namespace halcyonite::ui {

std::vector<int> pickerSearch(const QString& query, int count, const std::function<QStringList(int)>& texts)
{
    const QString needle = query.trimmed();
    std::vector<int> kept;
    for (int candidate = 0; candidate < count; ++candidate) {
        if (needle.isEmpty()) {
            kept.push_back(candidate);
            continue;
        }
        for (const QString& text : texts(candidate)) {
            if (text.contains(needle, Qt::CaseInsensitive)) {
                kept.push_back(candidate);
                // One matching text is enough; going on could list the same candidate twice.
                break;
            }
        }
    }
    return kept;
}

} // namespace halcyonite::ui
