// "FolderAssignments.plist" as someone else may have left it: any bytes go to
// the reader as the store loads them (records the writer refuses, such as a
// text holding a NUL character, left out). It must refuse or accept without
// crashing; what it accepts must write, and read back to the same records.

#include "artwork/FolderAssignmentCoding.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace halcyonite;
    auto whole = decodeFolderAssignments({data, size});
    auto loaded = decodeWritableFolderAssignments({data, size});
    if (whole.ok() != loaded.ok())
        std::abort();
    if (!loaded)
        return 0;
    if (loaded->records.size() + loaded->dropped.size() != whole->size())
        std::abort();
    const auto* records = &loaded->records;
    auto bytes = encodeFolderAssignments(*records);
    if (!bytes)
        std::abort(); // the store could never save what it loaded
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
