// How late the 60 Hz frame timer's ticks come: each iteration runs the timer
// for two seconds and reports the mean and worst lateness of a tick against
// its deadline, on its own thread and through a serial queue, with the
// frame timer's 1 ms leeway (argument 1000, in microseconds) and with none.

#include "platform/RepeatingTimer.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using halcyonite::platform::QueuePriority;
using halcyonite::platform::RepeatingTimer;
using halcyonite::platform::SerialQueue;
using Clock = std::chrono::steady_clock;

constexpr auto interval = std::chrono::nanoseconds(16'666'667);

void measure(benchmark::State& state, bool onQueue)
{
    double meanMicroseconds = 0;
    double worstMicroseconds = 0;
    double ticksPerSecond = 0;
    for (auto _ : state) {
        SerialQueue queue("org.halcyonite.bench", QueuePriority::interactive);
        std::mutex mutex;
        std::vector<Clock::time_point> ticks;
        RepeatingTimer timer(
            interval, std::chrono::microseconds(state.range(0)),
            [&] {
                std::lock_guard lock(mutex);
                ticks.push_back(Clock::now());
            },
            onQueue ? &queue : nullptr);
        // resume() puts the first deadline at "now", a moment after this.
        const Clock::time_point origin = Clock::now();
        timer.resume();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        timer.cancel();
        queue.sync([] {});

        std::lock_guard lock(mutex);
        if (ticks.size() < 2)
            continue;
        // Lateness against the most recent deadline on the grid.
        double sum = 0;
        double worst = 0;
        for (const auto& tick : ticks) {
            const auto offset = std::chrono::duration<double, std::micro>(tick - origin).count();
            const double period = std::chrono::duration<double, std::micro>(interval).count();
            const double late = offset - std::floor(offset / period) * period;
            sum += late;
            worst = std::max(worst, late);
        }
        meanMicroseconds = sum / static_cast<double>(ticks.size());
        worstMicroseconds = worst;
        ticksPerSecond = static_cast<double>(ticks.size()) / 2.0;
    }
    state.counters["mean_late_us"] = meanMicroseconds;
    state.counters["worst_late_us"] = worstMicroseconds;
    state.counters["ticks_per_s"] = ticksPerSecond;
}

void TimerOnItsOwnThread(benchmark::State& state)
{
    measure(state, false);
}
void TimerThroughAQueue(benchmark::State& state)
{
    measure(state, true);
}

BENCHMARK(TimerOnItsOwnThread)->Arg(1000)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TimerThroughAQueue)->Arg(1000)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
