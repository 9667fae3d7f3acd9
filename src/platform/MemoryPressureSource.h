#pragma once
// Tells the engine when the system runs short of memory, so it can drop what
// it can rebuild later (the preview's layer and field).
//
// Backed by the kernel's pressure-stall triggers on /proc/pressure/memory: a
// "some" trigger (tasks stalled on memory for a share of a window) raises a
// warning, a "full" trigger (every task stalled) a critical event. Where the
// kernel has no pressure information or refuses the triggers, the source
// stays silent and is otherwise an ordinary source: the engine runs the same.
//
// resume() and cancel() are called from the owner's thread; the handler runs
// through the executor given at construction (the render queue), or on the
// source's watcher thread when there is none.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace halcyonite::platform {

struct MemoryPressureEvent {
    bool warning = false;
    bool critical = false;
};

class MemoryPressureSource {
public:
    using Handler = std::function<void(MemoryPressureEvent)>;
    using Executor = std::function<void(std::function<void()>)>;

    static constexpr const char* defaultPath = "/proc/pressure/memory";

    explicit MemoryPressureSource(Handler handler, Executor target = {}, std::string pressurePath = defaultPath);
    ~MemoryPressureSource();
    MemoryPressureSource(const MemoryPressureSource&) = delete;
    MemoryPressureSource& operator=(const MemoryPressureSource&) = delete;

    // Arms the triggers and starts watching. Once only; later calls do nothing.
    void resume();
    // Stops watching. No handler starts after this returns, also none that
    // was already handed to the executor. Final.
    void cancel();

    // At least one trigger is armed and watched.
    bool isArmed() const { return armedCount_ > 0; }

    // Delivers an event as if the kernel had raised it (tests, and the
    // engine's own checks).
    void injectEvent(MemoryPressureEvent event);

private:
    void deliver(MemoryPressureEvent event);
    void watch();

    Handler handler_;
    Executor target_;
    std::string path_;
    std::shared_ptr<std::atomic<bool>> live_;
    bool resumed_ = false;
    int warningFd_ = -1;
    int criticalFd_ = -1;
    int wakeFd_ = -1;
    int armedCount_ = 0;
    std::thread watcher_;
};

} // namespace halcyonite::platform
