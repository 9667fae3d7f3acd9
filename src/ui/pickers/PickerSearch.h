#pragma once
// The one search rule of every picker with a search field (the font and
// function lists, the symbol grid, the emoji palette): the query is trimmed;
// an empty one keeps every candidate; otherwise a candidate stays when one
// of its texts contains the needle, letter case aside. The candidates keep
// their order.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace halcyonite::ui {

// The candidates (0 … count − 1) that `query` keeps; `texts` gives the texts
// searched for one candidate.
std::vector<int> pickerSearch(const QString& query, int count, const std::function<QStringList(int)>& texts);

} // namespace halcyonite::ui
