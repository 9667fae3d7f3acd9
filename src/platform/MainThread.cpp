/*
 * Hands work to the application object's thread through Qt's event queue, either without waiting
 * or blocking until it has run.
 */
#include "platform/MainThread.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <sys/syscall.h>
#include <unistd.h>

namespace halcyonite::platform {

void runOnMain(std::function<void()> task)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        log::error("Halcyonite: no application object; a main-thread task was dropped");
        return;
    }
    // Queued even when called on the main thread, so the task runs only once the event loop gets
    // to it, not before this returns.
    QMetaObject::invokeMethod(application, std::move(task), Qt::QueuedConnection);
}

void runOnMainAndWait(const std::function<void()>& task)
{
    // Run directly, since a blocking queued call to one's own thread would deadlock.
    if (isMainThread()) {
        task();
        return;
    }
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        log::error("Halcyonite: no application object; a main-thread task was dropped");
        return;
    }
    // Capturing by reference holds because the caller stays blocked until the task has finished.
    QMetaObject::invokeMethod(
        application, [&task] { task(); }, Qt::BlockingQueuedConnection);
}

bool isMainThread()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        return QThread::currentThread() == application->thread();
    // Before the application object exists: the process's first thread.
    return ::syscall(SYS_gettid) == ::getpid();
}

} // namespace halcyonite::platform
