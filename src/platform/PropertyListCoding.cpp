/*
 * Turns bytes or files into PropertyList trees and back. Reading a file opens it, checks its type
 * and size, loads it whole and passes it to decodePropertyList(), which tells the binary form from
 * the XML one by its content and calls the matching reader. Writing encodes in the binary form and
 * hands the bytes to writeFileAtomically(). Failures come back as values, and those from reading a
 * file name its path.
 */
#include "platform/PropertyListCoding.h"

#include "platform/AtomicFile.h"
#include "platform/PropertyListBinaryReader.h"
#include "platform/PropertyListXmlReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace halcyonite::platform {

namespace {

std::string tooLarge(std::size_t size, std::size_t limit)
{
    return "property list: " + std::to_string(size) + " bytes is more than the limit of " + std::to_string(limit);
}

} // namespace

Expected<PropertyList> decodePropertyList(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits)
{
    if (bytes.size() > limits.maxBytes)
        return Expected<PropertyList>::failure(tooLarge(bytes.size(), limits.maxBytes));
    static constexpr std::uint8_t binaryMagic[] = {'b', 'p', 'l', 'i', 's', 't'};
    // Only the letters are compared, not the version digits, so a list of another binary version
    // gets the binary reader's own message instead of being called no property list.
    if (bytes.size() >= sizeof binaryMagic && std::memcmp(bytes.data(), binaryMagic, sizeof binaryMagic) == 0)
        return readBinaryPropertyList(bytes, limits);
    if (looksLikeXmlPropertyList(bytes))
        return readXmlPropertyList(bytes, limits);
    return Expected<PropertyList>::failure(bytes.empty() ? "property list: the input is empty"
                                                         : "property list: not a property list");
}

Expected<PropertyList> readPropertyListFile(const std::filesystem::path& path, const PropertyListLimits& limits)
{
    using Result = Expected<PropertyList>;
    auto failure = [&path](const char* what) {
        return Result::failure(std::string(what) + " " + path.string() + ": " + std::strerror(errno));
    };
    // Non-blocking, so a FIFO given as a scene file cannot hang the open;
    // only regular files are read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return failure("cannot open");
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // The message is built before the close, which could overwrite errno.
        auto result = failure("cannot inspect");
        ::close(fd);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Result::failure(path.string() + " is not a regular file");
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > limits.maxBytes) {
        ::close(fd);
        return Result::failure(path.string() + ": " + tooLarge(size, limits.maxBytes));
    }
    Bytes bytes(size);
    std::size_t done = 0;
    // A read may return fewer bytes than asked or be interrupted by a signal, so it repeats until
    // the size seen by fstat is filled. Bytes added to the file later are not read.
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            auto result = failure("cannot read");
            ::close(fd);
            return result;
        }
        if (n == 0)
            break; // shrank while we read: decode what is there
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    auto decoded = decodePropertyList(bytes, limits);
    if (!decoded)
        return Result::failure(path.string() + ": " + decoded.error());
    return decoded;
}

Status writePropertyListFile(const std::filesystem::path& path, const PropertyList& value)
{
    // Encoding ends before the path is touched, so a value that cannot be encoded leaves an
    // existing file as it was.
    auto bytes = encodeBinaryPropertyList(value);
    if (!bytes)
        return Status::failure(bytes.error());
    return writeFileAtomically(path, *bytes);
}

} // namespace halcyonite::platform
