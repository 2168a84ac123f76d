/*
 * Passes frame pointers from a calling thread to one worker through a fixed ring, guarded by one
 * mutex. Two running counts describe the ring: push raises one, the worker raises the other after
 * the consumer returns, and their difference is the number of occupied slots. A consumer's
 * exception is stored under the mutex and rethrown to the caller.
 */
#include "capture/FrameWriter.h"

#include <csignal>
#include <pthread.h>
#include <stdexcept>

FrameWriter::FrameWriter(std::size_t capacity, Consumer consumer) : consumer(std::move(consumer)), queue(capacity)
{
    if (capacity == 0)
        throw std::invalid_argument("a frame writer needs room for at least one frame");
    // The new thread inherits the signal mask of the thread that creates it.
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    // Blocked before the thread starts, so that it never runs with these signals open; the
    // caller's own mask is restored on both paths.
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    try {
        thread = std::thread(&FrameWriter::writeFrames, this);
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        throw;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

FrameWriter::~FrameWriter() { stopThread(); }

void FrameWriter::push(const std::uint8_t* frame)
{
    std::unique_lock lock(mutex);
    // The frame being consumed still counts as occupying a slot. A failure also ends the wait, as
    // no slot would come free after it.
    frameWritten.wait(lock, [&] { return failure || pushed - writtenCount < queue.size(); });
    throwIfFailed();
    if (ending || stopping)
        throw std::logic_error("a frame was pushed after the frame writer finished");
    // With 6 slots and 8 frames pushed, the next pointer goes to slot 2.
    queue[pushed % queue.size()] = frame;
    ++pushed;
    lock.unlock();
    frameQueued.notify_one();
}

void FrameWriter::waitUntilWritten(std::uint64_t count)
{
    std::unique_lock lock(mutex);
    // Such a wait could block forever.
    if (count > pushed)
        throw std::logic_error("waiting for frames that were never pushed");
    frameWritten.wait(lock, [&] { return failure || writtenCount >= count; });
    throwIfFailed();
}

void FrameWriter::finish()
{
    {
        std::lock_guard lock(mutex);
        ending = true;
    }
    frameQueued.notify_one();
    // Joined without the mutex, which the worker needs in order to drain the queue.
    if (thread.joinable())
        thread.join();
    std::lock_guard lock(mutex);
    throwIfFailed();
}

std::uint64_t FrameWriter::written() const
{
    std::lock_guard lock(mutex);
    return writtenCount;
}

void FrameWriter::writeFrames()
{
    std::unique_lock lock(mutex);
    for (;;) {
        frameQueued.wait(lock, [&] { return stopping || ending || writtenCount < pushed; });
        // Reached with ending set, equal counts mean the queue is drained; stopping leaves
        // regardless of what is queued.
        if (stopping || writtenCount == pushed)
            return;
        const std::uint8_t* frame = queue[writtenCount % queue.size()];
        // Unlocked while consuming, so push can fill other slots meanwhile.
        lock.unlock();
        try {
            consumer(frame);
        } catch (...) {
            lock.lock();
            failure = std::current_exception();
            frameWritten.notify_all();
            return;
        }
        lock.lock();
        ++writtenCount;
        frameWritten.notify_all();
    }
}

void FrameWriter::stopThread()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    frameQueued.notify_one();
    if (thread.joinable())
        thread.join();
}

void FrameWriter::throwIfFailed() const
{
    if (failure)
        std::rethrow_exception(failure);
}
