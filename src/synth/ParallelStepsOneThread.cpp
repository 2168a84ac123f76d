#include "synth/ParallelSteps.h"

// The browser build runs on one thread (threads would need cross-origin isolation headers, which a
// page opened from disk cannot have). The contract of runParallelSteps holds unchanged: a step's
// tasks, then its afterStep, then the next step; the tasks simply run in task order, as on a
// desktop with one thread, so the synthesizer's samples are the same.
void runParallelSteps(unsigned /*threadCount*/, std::size_t stepCount, std::size_t tasksPerStep,
                      const std::function<void(std::size_t step, std::size_t task)>& task,
                      const std::function<void(std::size_t step)>& afterStep)
{
    for (std::size_t step = 0; step < stepCount; ++step) {
        for (std::size_t t = 0; t < tasksPerStep; ++t)
            task(step, t);
        afterStep(step);
    }
}
