#include "platform/SerialQueue.h"

#include "platform/Log.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <utility>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace halcyonite::platform {

struct SerialQueue::State {
    std::string name;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> ready;
    // Ordered by deadline, then by the order they were given.
    std::map<std::pair<Clock::time_point, std::uint64_t>, Task> delayed;
    std::uint64_t nextSequence = 0;
    bool stopping = false;
};

namespace {

int niceValueFor(QueuePriority priority)
{
    switch (priority) {
    case QueuePriority::interactive: return -5;
    case QueuePriority::requested: return 0;
    case QueuePriority::utility: return 5;
    case QueuePriority::background: return 10;
    }
    return 0;
}

// Applies to the calling thread only. Fails quietly without the privilege.
void applyPriority(QueuePriority priority)
{
    const int nice = niceValueFor(priority);
    if (nice != 0)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), nice);
}

void runTask(std::function<void()>& task, const std::string& queueName)
{
    // A task that throws loses its own work, not the queue.
    try {
        task();
    } catch (const std::exception& exception) {
        log::error("Halcyonite: task on " + queueName + " failed: " + exception.what());
    } catch (...) {
        log::error("Halcyonite: task on " + queueName + " failed");
    }
}

} // namespace

std::string SerialQueue::threadNameFor(const std::string& queueName)
{
    std::string name = queueName;
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot + 1 < name.size())
        name = name.substr(dot + 1);
    return name.substr(0, 15);
}

SerialQueue::SerialQueue(std::string name, QueuePriority priority)
    : name_(std::move(name)), state_(std::make_shared<State>())
{
    state_->name = name_;
    thread_ = std::thread([state = state_, priority] { run(state, priority); });
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    if (isCurrent()) {
        // Destroyed by one of its own tasks: the thread cannot wait for
        // itself, so it finishes the queue on its own after this task.
        thread_.detach();
        return;
    }
    thread_.join();
}

void SerialQueue::async(Task task)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->ready.push_back(std::move(task));
    }
    state_->wake.notify_one();
}

void SerialQueue::asyncAfter(Clock::duration delay, Task task)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->delayed.emplace(std::pair{Clock::now() + delay, state_->nextSequence++}, std::move(task));
    }
    state_->wake.notify_one();
}

void SerialQueue::sync(const Task& task)
{
    if (isCurrent()) {
        task();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    std::exception_ptr failure;
    async([&] {
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
    if (failure)
        std::rethrow_exception(failure);
}

bool SerialQueue::isCurrent() const
{
    return std::this_thread::get_id() == thread_.get_id();
}

void SerialQueue::run(const std::shared_ptr<State>& state, QueuePriority priority)
{
    ::pthread_setname_np(::pthread_self(), threadNameFor(state->name).c_str());
    applyPriority(priority);

    std::unique_lock lock(state->mutex);
    for (;;) {
        const auto now = Clock::now();
        auto& delayed = state->delayed;
        while (!delayed.empty() && delayed.begin()->first.first <= now) {
            state->ready.push_back(std::move(delayed.begin()->second));
            delayed.erase(delayed.begin());
        }
        if (!state->ready.empty()) {
            Task task = std::move(state->ready.front());
            state->ready.pop_front();
            lock.unlock();
            runTask(task, state->name);
            task = nullptr; // release what the task holds outside the lock
            lock.lock();
            continue;
        }
        if (state->stopping)
            break;
        if (delayed.empty())
            state->wake.wait(lock);
        else
            state->wake.wait_until(lock, delayed.begin()->first.first);
    }
    // Tasks still waiting for their time are dropped; their captures are
    // released outside the lock in case one gives the queue more work.
    auto dropped = std::move(state->delayed);
    state->delayed.clear();
    lock.unlock();
}

} // namespace halcyonite::platform
