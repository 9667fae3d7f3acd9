#include "platform/MemoryPressureSource.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace halcyonite::platform {

namespace {

// Stall thresholds in microseconds over a window. The kernel only lets
// unprivileged processes use windows that are whole multiples of two
// seconds, so each trigger has a two-second form with the same share.
struct Trigger {
    const char* preferred;
    const char* unprivileged;
};
constexpr Trigger warningTrigger{"some 150000 1000000", "some 300000 2000000"};
constexpr Trigger criticalTrigger{"full 100000 1000000", "full 200000 2000000"};

bool writeTrigger(int fd, const char* text)
{
    // The kernel expects the terminating NUL to be part of the write.
    return ::write(fd, text, std::strlen(text) + 1) >= 0;
}

// An armed descriptor, or -1 when the file is missing or refuses triggers.
int armTrigger(const std::string& path, const Trigger& trigger)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (writeTrigger(fd, trigger.preferred) || writeTrigger(fd, trigger.unprivileged))
        return fd;
    ::close(fd);
    return -1;
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

MemoryPressureSource::MemoryPressureSource(Handler handler, Executor target, std::string pressurePath)
    : handler_(std::move(handler)),
      target_(std::move(target)),
      path_(std::move(pressurePath)),
      live_(std::make_shared<std::atomic<bool>>(false))
{}

MemoryPressureSource::~MemoryPressureSource()
{
    cancel();
}

void MemoryPressureSource::resume()
{
    if (resumed_)
        return;
    resumed_ = true;
    live_->store(true);
    warningFd_ = armTrigger(path_, warningTrigger);
    criticalFd_ = armTrigger(path_, criticalTrigger);
    armedCount_ = (warningFd_ >= 0) + (criticalFd_ >= 0);
    if (armedCount_ == 0)
        return; // no pressure information here: stay silent
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        closeFd(warningFd_);
        closeFd(criticalFd_);
        armedCount_ = 0;
        return;
    }
    watcher_ = std::thread([this] { watch(); });
}

void MemoryPressureSource::cancel()
{
    resumed_ = true; // a cancelled source never starts again
    live_->store(false);
    if (watcher_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
        watcher_.join();
    }
    closeFd(warningFd_);
    closeFd(criticalFd_);
    closeFd(wakeFd_);
    armedCount_ = 0;
}

void MemoryPressureSource::injectEvent(MemoryPressureEvent event)
{
    deliver(event);
}

void MemoryPressureSource::deliver(MemoryPressureEvent event)
{
    if (!live_->load() || !handler_)
        return;
    // The flag travels with the work: an event still queued on the target
    // when the source is cancelled is dropped there.
    auto run = [live = live_, handler = handler_, event] {
        if (live->load())
            handler(event);
    };
    if (target_)
        target_(std::move(run));
    else
        run();
}

void MemoryPressureSource::watch()
{
    pollfd fds[3] = {{wakeFd_, POLLIN, 0}, {warningFd_, POLLPRI, 0}, {criticalFd_, POLLPRI, 0}};
    for (;;) {
        const int ready = ::poll(fds, 3, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents)
            return; // cancelled
        MemoryPressureEvent event;
        for (int i = 1; i < 3; ++i) {
            if (fds[i].revents & (POLLERR | POLLNVAL)) {
                fds[i].fd = -1; // the monitored group went away; poll ignores -1
                continue;
            }
            if (fds[i].revents & POLLPRI)
                (i == 1 ? event.warning : event.critical) = true;
        }
        if (event.warning || event.critical)
            deliver(event);
        if (fds[1].fd < 0 && fds[2].fd < 0)
            return;
    }
}

} // namespace halcyonite::platform
