#pragma once

#include <cstddef>
#include <functional>

// Runs stepCount steps one after the other on threadCount threads, the caller's among them.
// The tasks of one step run side by side, each task once, on whichever thread takes it first;
// when all of a step's tasks have ended, afterStep(step) runs once while every thread waits,
// and only then does the next step begin. Work that must come out the same on any number of
// threads must therefore not depend on which thread runs a task. Tasks must not throw.
void runParallelSteps(unsigned threadCount, std::size_t stepCount, std::size_t tasksPerStep,
                      const std::function<void(std::size_t step, std::size_t task)>& task,
                      const std::function<void(std::size_t step)>& afterStep);
