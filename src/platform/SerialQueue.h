#pragma once

// A named worker thread that runs tasks one at a time in the order they were
// given: the render queue, the frame-timer queue and background work each
// have one. Tasks given with asyncAfter join the order when their delay has
// passed. A task given with async that throws is logged and the queue goes on.
//
// Destruction drains: the destructor waits for the running task and then
// runs every task already given with async (or whose asyncAfter delay has
// passed); asyncAfter tasks still waiting for their time are dropped.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace halcyonite::platform {

// How much the work matters to the user; mapped to the thread's nice value
// where Linux allows it (raising priority needs privileges we usually lack,
// and is then silently skipped).
enum class QueuePriority { interactive, requested, utility, background };

class SerialQueue {
public:
    using Task = std::function<void()>;
    using Clock = std::chrono::steady_clock;

    // The thread is named after the part of `name` after its last '.', cut
    // to the 15 characters Linux keeps ("org.example.render" → "render").
    explicit SerialQueue(std::string name, QueuePriority priority = QueuePriority::utility);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(Task task);
    void asyncAfter(Clock::duration delay, Task task);
    // Runs the task on the queue and waits for it; what the task throws is
    // thrown here. Called from the queue's own thread, it runs the task at
    // once instead of waiting for itself.
    void sync(const Task& task);

    // The calling thread is this queue's thread.
    bool isCurrent() const;
    const std::string& name() const { return name_; }

    static std::string threadNameFor(const std::string& queueName);

private:
    // Shared with the thread, so a queue destroyed by one of its own tasks
    // can still finish.
    struct State;
    static void run(const std::shared_ptr<State>& state, QueuePriority priority);

    std::string name_;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace halcyonite::platform
