#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Hands frames to a consumer (the video encoder) on a thread of its own, in the order they were
// pushed, so that the next frames are drawn and read back while one is being encoded. Frames are
// not copied: a frame's memory must stay as it is until written() counts it.
//
// When the consumer throws, the thread stops taking frames and the next push, waitUntilWritten
// or finish on the caller's side throws that exception. Destroying the writer without finish()
// (an error or an interruption on the caller's side) lets the frame being written end, drops the
// frames still waiting and joins the thread.
//
// The thread blocks SIGINT and SIGTERM, so that their handlers run on the caller's threads.
class FrameWriter {
public:
    using Consumer = std::function<void(const std::uint8_t* frame)>;

    // At most `capacity` frames wait at a time (more than zero).
    FrameWriter(std::size_t capacity, Consumer consumer);
    ~FrameWriter();
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // Queues a frame, waiting while `capacity` frames wait.
    void push(const std::uint8_t* frame);
    // Waits until the first `count` frames pushed have gone through the consumer.
    void waitUntilWritten(std::uint64_t count);
    // Waits until every frame pushed has gone through the consumer, then ends the thread.
    void finish();

    // Frames the consumer has taken and returned from.
    std::uint64_t written() const;

private:
    void writeFrames();
    void stopThread();
    // Called with the mutex held: throws the consumer's exception if it has thrown.
    void throwIfFailed() const;

    Consumer consumer;
    mutable std::mutex mutex;
    std::condition_variable frameQueued;   // the writer waits for frames (or for the end)
    std::condition_variable frameWritten;  // the caller waits for room or for written frames
    std::vector<const std::uint8_t*> queue;  // a ring: frames pushed - written, from `pushed - waiting`
    std::uint64_t pushed = 0;
    std::uint64_t writtenCount = 0;
    bool ending = false;    // no more frames will come: the thread ends once the queue is empty
    bool stopping = false;  // the thread ends at once, leaving frames unwritten
    std::exception_ptr failure;
    std::thread thread;
};
