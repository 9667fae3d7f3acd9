#pragma once
// The one search rule of every picker with a search field (the font and
// function lists, the symbol grid, the emoji palette): the query is trimmed;
// an empty one keeps every candidate; otherwise a candidate stays when one
// of its texts contains the needle, letter case aside. The candidates keep
// their order.

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace halcyonite::ui {

// The candidates (0 … count − 1) that `query` keeps; `texts` gives the texts
// searched for one candidate.
std::vector<int> pickerSearch(const QString& query, int count, const std::function<QStringList(int)>& texts);

// Puts the rows a query keeps (`kept`) in the place of those a grid shows,
// only where they differ: a query that keeps the same rows leaves the grid
// (and its current cell) alone. `reset(change)` runs the change inside the
// model's reset. True when the number of rows changed.
template <class Rows, class Reset>
bool showKeptRows(Rows& shown, Rows kept, Reset&& reset)
{
    if (kept == shown)
        return false;
    const bool countChanges = kept.size() != shown.size();
    reset([&] { shown = std::move(kept); });
    return countChanges;
}

} // namespace halcyonite::ui
