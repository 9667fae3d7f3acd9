#include "platform/FlockHolder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace halcyonite::platform {

namespace {

// The effective user of a process, from the second field of its "Uid:"
// line; none when the process is gone or hidden from us (hidepid), which
// only another user's can be.
bool isOurs(long pid)
{
    if (pid <= 0)
        return false;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Uid:", 0) != 0)
            continue;
        std::istringstream fields(line.substr(4));
        unsigned long real = 0;
        unsigned long effective = 0;
        return (fields >> real >> effective) && effective == ::geteuid();
    }
    return false;
}

} // namespace

FlockHolder flockHolder(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return FlockHolder::ours;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:56789 0 EOF"; a waiter's line
    // starts "1: -> FLOCK …" and holds nothing. The device is the
    // superblock's, in hex.
    char device[64];
    std::snprintf(device, sizeof device, "%02x:%02x:%lu", ::major(info.st_dev), ::minor(info.st_dev),
                  static_cast<unsigned long>(info.st_ino));
    std::ifstream locks("/proc/locks");
    if (!locks)
        return FlockHolder::ours;
    std::vector<long> holders;
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, advisory, access, file;
        long pid = 0;
        if (!(fields >> number >> kind) || kind != "FLOCK")
            continue;
        if (!(fields >> advisory >> access >> pid >> file) || file != device)
            continue;
        holders.push_back(pid);
    }
    // Not listed: let go in the meantime, or a file system whose locks show
    // under another device number. Either way not a stranger's.
    if (holders.empty())
        return FlockHolder::ours;
    for (long pid : holders)
        if (isOurs(pid))
            return FlockHolder::ours;
    return FlockHolder::othersOnly;
}

} // namespace halcyonite::platform
