/*
 * Carries quit signals from a signal handler into the Qt event loop through a socket pair. The
 * handler writes the signal number as one byte; a notifier on the other end wakes drain(), which
 * emits quitRequested for each byte. Both ends live in file-wide state, because a signal handler
 * receives no context of its own.
 */
#include "platform/QuitSignals.h"

#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace halcyonite::platform {
namespace {

int pipeFds[2] = {-1, -1};

sigset_t quitSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int number : std::array{SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, number);
    return set;
}

// Whether holdUntilReady() holds the signals on this process's main thread.
bool quitSignalsHeld = false;

void onSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    // Only async-signal-safe work here: one byte into the pipe.
    [[maybe_unused]] auto written = ::write(pipeFds[1], &byte, 1);
}

} // namespace

void QuitSignals::holdUntilReady()
{
    const sigset_t set = quitSignalSet();
    quitSignalsHeld = ::pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
}

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    // Neither end blocks: the handler cannot stall on a full buffer, and drain() stops once the
    // socket is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeFds) == 0) {
        notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::drain);
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int number : std::array{SIGINT, SIGTERM, SIGHUP})
            ::sigaction(number, &action, nullptr);
    }
    // Without the pipe the signals keep their default action, as before.
    if (quitSignalsHeld) {
        // Unblocked last, so a signal held since startup finds onSignal installed and the socket
        // open.
        const sigset_t set = quitSignalSet();
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        quitSignalsHeld = false;
    }
}

QuitSignals::~QuitSignals()
{
    // The default actions return before the descriptors close, so no later signal makes onSignal
    // write to a closed one.
    for (int number : std::array{SIGINT, SIGTERM, SIGHUP})
        ::signal(number, SIG_DFL);
    for (int& fd : pipeFds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void QuitSignals::drain()
{
    unsigned char byte = 0;
    while (::read(pipeFds[0], &byte, 1) == 1)
        emit quitRequested(byte);
}

} // namespace halcyonite::platform
