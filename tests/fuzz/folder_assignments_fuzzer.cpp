// "FolderAssignments.plist" as someone else may have left it: any bytes go to
// the reader. It must refuse or accept without crashing, and what it accepts
// must write and read back to the same records.

#include "artwork/FolderAssignmentCoding.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace halcyonite;
    auto records = decodeFolderAssignments({data, size});
    if (!records)
        return 0;
    auto bytes = encodeFolderAssignments(*records);
    if (!bytes)
        return 0; // e.g. a string holding a NUL character, which we never write
    auto again = decodeFolderAssignments(*bytes);
    if (!again)
        std::abort();
    // NaN scales compare unequal to themselves; compare them as bytes.
    if (again->size() != records->size())
        std::abort();
    for (std::size_t i = 0; i < records->size(); ++i) {
        auto a = (*records)[i];
        auto b = (*again)[i];
        if (std::memcmp(&a.iconScale, &b.iconScale, sizeof(double)) != 0)
            std::abort();
        a.iconScale = b.iconScale = 0;
        if (!(a == b))
            std::abort();
    }
    return 0;
}
