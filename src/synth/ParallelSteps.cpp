#include "synth/ParallelSteps.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The threads meet here at the end of every step; the last to arrive runs the step's end while
// the others wait. Not std::barrier: that waits through std::atomic::wait, which where the
// system has no futex (libstdc++ 12 for Windows) checks the value and then waits on a
// condition variable without holding its mutex in between, so a wake-up that falls in that gap
// is lost and the thread waits forever (a hang seen in about one Windows run of the renderer
// in three, with tens of thousands of steps). A mutex and a condition variable cannot miss it.
template <class StepEnd>
class StepMeeting {
public:
    StepMeeting(std::size_t threadCount, StepEnd& stepEnd) : expected(threadCount), stillToCome(threadCount), stepEnd(stepEnd) {}

    void arriveAndWait()
    {
        std::unique_lock lock(mutex);
        const std::size_t meeting = meetingsHeld;
        if (arrive())
            return;
        everyoneArrived.wait(lock, [&] { return meetingsHeld != meeting; });
    }

    // A thread that will never come (it could not be started): it counts as arrived now and is
    // not waited for again.
    void arriveAndLeave()
    {
        std::unique_lock lock(mutex);
        --expected;
        arrive();
    }

private:
    // Called with the mutex held; true when this arrival ended the meeting.
    bool arrive()
    {
        if (--stillToCome != 0)
            return false;
        stepEnd();
        stillToCome = expected;
        ++meetingsHeld;
        everyoneArrived.notify_all();
        return true;
    }

    std::mutex mutex;
    std::condition_variable everyoneArrived;
    std::size_t expected;
    std::size_t stillToCome;
    std::size_t meetingsHeld = 0;
    StepEnd& stepEnd;
};

}  // namespace

void runParallelSteps(unsigned threadCount, std::size_t stepCount, std::size_t tasksPerStep,
                      const std::function<void(std::size_t step, std::size_t task)>& task,
                      const std::function<void(std::size_t step)>& afterStep)
{
    if (stepCount == 0) {
        return;
    }
    threadCount = static_cast<unsigned>(std::clamp<std::size_t>(threadCount, 1, std::max<std::size_t>(tasksPerStep, 1)));
    std::size_t step = 0;  // changed only at the end of a step, while every thread waits
    std::atomic<std::size_t> nextTask{0};
    auto endOfStep = [&]() {
        afterStep(step);
        ++step;
        nextTask.store(0, std::memory_order_relaxed);
    };
    StepMeeting stepDone(threadCount, endOfStep);
    const auto work = [&]() noexcept {
        while (step < stepCount) {
            for (std::size_t t = nextTask.fetch_add(1, std::memory_order_relaxed); t < tasksPerStep;
                 t = nextTask.fetch_add(1, std::memory_order_relaxed)) {
                task(step, t);
            }
            stepDone.arriveAndWait();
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
                stepDone.arriveAndLeave();
            }
            break;
        }
    }
    work();
}
