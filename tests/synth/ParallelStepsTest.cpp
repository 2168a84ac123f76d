/*
 * Counts how often each task of each step runs on one to four threads, and checks that a step
 * begins only after the closing callback of the step before it.
 */
#include "synth/ParallelSteps.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

TEST(ParallelSteps, EachTaskRunsOncePerStepAndStepsFollowEachOther)
{
    struct Case {
        unsigned threads;
        std::size_t steps;
        std::size_t tasks;
    };
    // Includes more threads than tasks, no steps and no tasks. With 3 steps of 0 tasks the closing
    // callback is still expected for steps 0, 1 and 2.
    const Case cases[] = {{1, 5, 3}, {2, 50, 7}, {4, 20, 2}, {3, 1, 1}, {2, 0, 4}, {2, 3, 0}};
    for (const Case& c : cases) {
        std::vector<std::atomic<int>> runs(c.steps * c.tasks);
        // A plain vector without a lock: tasks read it and the closing callback appends to it,
        // which works only if runParallelSteps never lets the two overlap.
        std::vector<std::size_t> finishedSteps;
        bool sawUnfinishedTask = false;
        runParallelSteps(
            c.threads, c.steps, c.tasks,
            [&](std::size_t step, std::size_t task) {
                // the previous step is over, its afterStep included
                if (finishedSteps.size() != step) {
                    sawUnfinishedTask = true;
                }
                runs[step * c.tasks + task].fetch_add(1);
            },
            [&](std::size_t step) {
                for (std::size_t task = 0; task < c.tasks; ++task) {
                    if (runs[step * c.tasks + task].load() != 1) {
                        sawUnfinishedTask = true;
                    }
                }
                finishedSteps.push_back(step);
            });
        std::vector<std::size_t> expectedSteps;
        for (std::size_t step = 0; step < c.steps; ++step) {
            expectedSteps.push_back(step);
        }
        EXPECT_EQ(finishedSteps, expectedSteps) << c.threads << " threads, " << c.steps << " steps";
        EXPECT_FALSE(sawUnfinishedTask) << c.threads << " threads, " << c.steps << " steps";
        for (const auto& count : runs) {
            EXPECT_EQ(count.load(), 1);
        }
    }
}
