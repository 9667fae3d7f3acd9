/*
 * Holds one process-wide flag that starts false and is never cleared once set; while it is set,
 * the age required of leftovers in our own folders is zero.
 */
#include "platform/SoleWriter.h"

#include <atomic>

namespace halcyonite::platform {

namespace {

std::atomic<bool> soleWriter = false;

} // namespace

void becomeSoleWriter()
{
    soleWriter = true;
}

bool isSoleWriter()
{
    return soleWriter;
}

std::chrono::seconds ownFolderLeftoverAge()
{
    return soleWriter ? std::chrono::seconds(0) : sharedFolderLeftoverAge;
}

} // namespace halcyonite::platform
