#pragma once

// The main thread is the Qt GUI thread: windows, views and both stores live
// there. Other threads hand it work with runOnMain.

#include <functional>

namespace halcyonite::platform {

// Queues the task on the main thread's event loop and returns at once. Always
// queued, also when called on the main thread: the task runs later, after the
// caller has returned, never inline. Dropped (with a log line) when there is
// no application object.
void runOnMain(std::function<void()> task);

// Runs the task on the main thread and waits for it: inline when called on
// the main thread, else queued and waited for. The caller must not hold a
// lock that the main thread may be waiting on.
void runOnMainAndWait(const std::function<void()>& task);

bool isMainThread();

} // namespace halcyonite::platform
