#pragma once
// Who holds the flock a file descriptor could not take, as the kernel lists
// it in /proc/locks: a process of this user, or only processes of others.
// A lock another user took on a file we can merely read (a settings folder
// open to everyone) says nothing about our own processes, and a start must
// not wait on it.

namespace halcyonite::platform {

enum class FlockHolder {
    ours,       // a process of this user holds it, or the holder is not known
    othersOnly, // every holder listed is a process of another user
};

// For a descriptor whose LOCK_EX was just refused. A holder that is gone
// by the time the list is read, or a list that cannot be read, counts as
// ours: the caller tries again rather than run beside an instance.
FlockHolder flockHolder(int fd);

} // namespace halcyonite::platform
