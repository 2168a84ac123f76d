// The frame writer's thread: frames reach the consumer in order and whole, the caller waits only
// when it must, and a failing consumer or an early end stops the thread cleanly.
#include "capture/FrameWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Frames whose first byte is their number, so that the consumer can tell which one it got.
struct NumberedFrames {
    explicit NumberedFrames(int count) : bytes(static_cast<std::size_t>(count))
    {
        for (int i = 0; i < count; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    const std::uint8_t* frame(int n) const { return &bytes[static_cast<std::size_t>(n)]; }
    std::vector<std::uint8_t> bytes;
};

TEST(FrameWriterTest, HandsEveryFrameOverInOrderOnItsOwnThread)
{
    const NumberedFrames frames(200);
    std::vector<int> received;  // touched by the writer's thread only until finish()
    std::thread::id consumerThread;
    FrameWriter writer(3, [&](const std::uint8_t* frame) {
        consumerThread = std::this_thread::get_id();
        received.push_back(*frame);
        if (received.size() % 16 == 0)
            std::this_thread::sleep_for(1ms);  // let the queue fill up now and then
    });
    for (int n = 0; n < 200; ++n)
        writer.push(frames.frame(n));
    writer.finish();

    ASSERT_EQ(received.size(), 200u);
    for (int n = 0; n < 200; ++n)
        EXPECT_EQ(received[static_cast<std::size_t>(n)], n) << "frame " << n;
    EXPECT_NE(consumerThread, std::this_thread::get_id());
    EXPECT_EQ(writer.written(), 200u);
}

// The caller reuses a frame's memory once waitUntilWritten says the consumer is done with it.
TEST(FrameWriterTest, WaitUntilWrittenReturnsOnlyOnceTheConsumerIsDone)
{
    const NumberedFrames frames(50);
    std::atomic<int> consumed = 0;
    FrameWriter writer(8, [&](const std::uint8_t*) {
        std::this_thread::sleep_for(200us);
        ++consumed;
    });
    for (int n = 0; n < 50; ++n) {
        writer.push(frames.frame(n));
        if (n >= 4) {
            writer.waitUntilWritten(static_cast<std::uint64_t>(n - 3));
            EXPECT_GE(consumed.load(), n - 3);
        }
    }
    writer.finish();
    EXPECT_EQ(consumed.load(), 50);
}

TEST(FrameWriterTest, PushWaitsWhileTheQueueIsFull)
{
    const NumberedFrames frames(3);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    FrameWriter writer(2, [&](const std::uint8_t*) { released.wait(); });
    writer.push(frames.frame(0));
    writer.push(frames.frame(1));

    auto third = std::async(std::launch::async, [&] { writer.push(frames.frame(2)); });
    EXPECT_EQ(third.wait_for(100ms), std::future_status::timeout) << "a third frame fitted into room for two";
    release.set_value();
    third.get();
    writer.finish();
    EXPECT_EQ(writer.written(), 3u);
}

// An encoder that fails part way: the caller hears of it at its next call, with the consumer's
// own exception, and no frame reaches the consumer after the failure.
TEST(FrameWriterTest, AConsumerFailureReachesTheCallerAndStopsTheWriting)
{
    enum class Call { Push, WaitUntilWritten, Finish };
    for (Call call : {Call::Push, Call::WaitUntilWritten, Call::Finish}) {
        const NumberedFrames frames(5);
        std::atomic<int> calls = 0;
        std::promise<void> allQueued;
        std::shared_future<void> queued = allQueued.get_future().share();
        FrameWriter writer(8, [&](const std::uint8_t* frame) {
            queued.wait();
            ++calls;
            if (*frame == 2)
                throw std::runtime_error("the encoder stopped taking frames");
        });
        for (int n = 0; n < 5; ++n)
            writer.push(frames.frame(n));
        allQueued.set_value();
        try {
            switch (call) {
            case Call::Push:
                for (int n = 0; n < 1000; ++n)  // queue room runs out long before this
                    writer.push(frames.frame(0));
                break;
            case Call::WaitUntilWritten:
                writer.waitUntilWritten(5);
                break;
            case Call::Finish:
                writer.finish();
                break;
            }
            ADD_FAILURE() << "the failure was not reported (call " << static_cast<int>(call) << ")";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "the encoder stopped taking frames");
        }
        EXPECT_EQ(calls.load(), 3) << "call " << static_cast<int>(call);
        EXPECT_EQ(writer.written(), 2u);
        EXPECT_THROW(writer.finish(), std::runtime_error) << "the failure is reported again";
    }
}

// An interruption on the caller's side: the writer goes away without finish(). The frame being
// written ends before the destructor returns (the caller frees the frames' memory next), the ones
// still queued are dropped, and the thread is joined.
TEST(FrameWriterTest, DestroyingItUnfinishedDropsTheQueuedFrames)
{
    const NumberedFrames frames(40);
    std::atomic<int> started = 0;
    std::atomic<int> ended = 0;
    std::promise<void> firstFrameTaken;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto writer = std::make_unique<FrameWriter>(40, [&](const std::uint8_t*) {
        if (++started == 1) {
            firstFrameTaken.set_value();
            released.wait();
            // Still writing when the destructor starts, unless the caller's thread is held up
            // this long between the two.
            std::this_thread::sleep_for(20ms);
        }
        ++ended;
    });
    for (int n = 0; n < 40; ++n)
        writer->push(frames.frame(n));
    firstFrameTaken.get_future().wait();
    release.set_value();
    writer.reset();
    EXPECT_EQ(ended.load(), started.load()) << "the destructor returned while a frame was being written";
    EXPECT_LT(started.load(), 40) << "the queued frames were written, not dropped";
}

TEST(FrameWriterTest, MisuseIsRefused)
{
    EXPECT_THROW(FrameWriter(0, [](const std::uint8_t*) {}), std::invalid_argument);
    const NumberedFrames frames(1);
    FrameWriter writer(1, [](const std::uint8_t*) {});
    EXPECT_THROW(writer.waitUntilWritten(1), std::logic_error) << "nothing was pushed, so nothing can be written";
    writer.finish();
    EXPECT_THROW(writer.push(frames.frame(0)), std::logic_error);
}

}  // namespace
