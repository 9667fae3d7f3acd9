#pragma once
// Records a reader took that the writer would refuse (a NUL character in a
// text, a date out of range): kept in a list that is saved whole, one of
// them would make every later save of that list fail. A file loader takes
// them out at load, after it has set the file as it was aside, and says
// which went.

#include <cstddef>
#include <string>
#include <vector>

namespace halcyonite::platform {

// Removes the records `writable` refuses, keeping the order of the rest;
// gives their positions in the list as read, counted from 1.
template <typename Record, typename Writable>
std::vector<std::size_t> removeUnwritableRecords(std::vector<Record>& records, Writable writable)
{
    std::vector<std::size_t> removed;
    std::vector<Record> kept;
    kept.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (writable(records[i]))
            kept.push_back(std::move(records[i]));
        else
            removed.push_back(i + 1);
    }
    records = std::move(kept);
    return removed;
}

// "records 2, 5" / "record 3", for a log line or a status text.
inline std::string recordPositionsText(const std::vector<std::size_t>& positions)
{
    std::string text = positions.size() == 1 ? "record " : "records ";
    for (std::size_t i = 0; i < positions.size(); ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(positions[i]);
    return text;
}

} // namespace halcyonite::platform
