#pragma once
// Reads a whole file of the scene library, an exchange file or a starter
// resource (":/…" paths of the compiled-in resources work too). Only regular
// files are read, and a file larger than the limit is refused unread, so a
// stray device or a huge file named .hyx cannot stall the window. The file is
// opened once, without waiting, and judged by what was opened: a FIFO swapped
// in for the file cannot block the reader.

#include "platform/Expected.h"
#include "platform/PropertyListCoding.h"

#include <QString>

#include <cstdint>
#include <filesystem>

namespace halcyonite {

struct WholeFileReader {
    static constexpr std::int64_t defaultLimit = 64 * 1024 * 1024;

    // The error reads "cannot read <path>: <reason>".
    static platform::Expected<platform::Bytes> read(const QString& path, std::int64_t limit = defaultLimit);

    // The same for a path held as the file system's bytes: a name that is
    // not valid UTF-8 is opened as it is, never decoded and encoded back.
    static platform::Expected<platform::Bytes> read(const std::filesystem::path& path,
                                                    std::int64_t limit = defaultLimit);

    // True when the file is there and is more than the limit: not a failure
    // to read but a file that cannot be ours.
    static bool isLargerThan(const QString& path, std::int64_t limit);
    static bool isLargerThan(const std::filesystem::path& path, std::int64_t limit);
};

} // namespace halcyonite
