#pragma once
// Whether this process is the one writer of Halcyonite's own folders (its
// config, data and cache folders): true once it holds the single-instance
// claim. A temporary file or an orphan found there is then a dead writer's,
// however young it is, and goes at once — a start right after a kill cleans
// up what the kill left. Without the claim (a tool, a test, a process that
// lost the claim) a leftover must be a minute old, since another instance
// may be writing it right now. Folders that are not ours (a user's folder
// with our ".directory") keep the minute always: another program of ours may
// work there.

#include <chrono>

namespace halcyonite::platform {

// Called by the holder of the single-instance claim, once it holds it.
void becomeSoleWriter();
bool isSoleWriter();

// How old a leftover in one of our own folders must be to be removed.
std::chrono::seconds ownFolderLeftoverAge();
// How old a leftover in a folder that is not ours must be.
inline constexpr std::chrono::seconds sharedFolderLeftoverAge = std::chrono::minutes(1);

} // namespace halcyonite::platform
