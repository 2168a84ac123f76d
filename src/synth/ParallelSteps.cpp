#include "synth/ParallelSteps.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <system_error>
#include <thread>
#include <vector>

void runParallelSteps(unsigned threadCount, std::size_t stepCount, std::size_t tasksPerStep,
                      const std::function<void(std::size_t step, std::size_t task)>& task,
                      const std::function<void(std::size_t step)>& afterStep)
{
    if (stepCount == 0) {
        return;
    }
    threadCount = static_cast<unsigned>(std::clamp<std::size_t>(threadCount, 1, std::max<std::size_t>(tasksPerStep, 1)));
    std::size_t step = 0;  // changed only by the barrier's completion, while every thread waits
    std::atomic<std::size_t> nextTask{0};
    const auto endOfStep = [&]() noexcept {
        afterStep(step);
        ++step;
        nextTask.store(0, std::memory_order_relaxed);
    };
    std::barrier<decltype(endOfStep)> stepDone(static_cast<std::ptrdiff_t>(threadCount), endOfStep);
    const auto work = [&]() noexcept {
        while (step < stepCount) {
            for (std::size_t t = nextTask.fetch_add(1, std::memory_order_relaxed); t < tasksPerStep;
                 t = nextTask.fetch_add(1, std::memory_order_relaxed)) {
                task(step, t);
            }
            stepDone.arrive_and_wait();
        }
    };
    std::vector<std::jthread> helpers;
    helpers.reserve(threadCount - 1);
    for (unsigned i = 1; i < threadCount; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            // No more threads to be had: the ones running share the work.
            for (; i < threadCount; ++i) {
                stepDone.arrive_and_drop();
            }
            break;
        }
    }
    work();
}
