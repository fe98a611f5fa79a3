// What the processor publishes for the editor: the live cells after every block and a trace
// frame after every 4th tick.
#include "processor_test_support.hpp"

#include <chrono>
#include <condition_variable>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace zentrel::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The engine's values after every 4th tick, the first `frames` of them, at 48 kHz.
std::vector<float> frames_of(std::string_view patch_text, std::size_t frames) {
    EngineRun engine(patch_from(patch_text));
    std::vector<float> trace;
    for (std::size_t f = 0; f < frames; ++f) {
        engine.step(4, {}, 0, 48);
        const std::vector<float> frame = engine.frame();
        trace.insert(trace.end(), frame.begin(), frame.end());
    }
    return trace;
}

std::vector<float> frames_between(std::string_view patch_text, std::size_t first, std::size_t end) {
    const std::vector<float> all = frames_of(patch_text, end);
    return {all.begin() + static_cast<std::ptrdiff_t>(first * live_frame_size), all.end()};
}

TEST(ProcessorLiveValues, ASnapshotTakesTheFramesSinceThePreviousOneAndTheLatestValues) {
    ProcessorRun run(48000, busy_patch);
    run.blocks(40 * 48, 512);
    const LiveSnapshot first = run.shared().live_snapshot();
    EXPECT_THAT(first.trace, ElementsAreArray(frames_of(busy_patch, 10)));
    // The 40th tick was the last one: the live cells hold the last frame.
    EXPECT_THAT(first.current, ElementsAreArray(frames_between(busy_patch, 9, 10)));

    run.blocks(12 * 48, 100);
    const LiveSnapshot second = run.shared().live_snapshot();
    EXPECT_THAT(second.trace, ElementsAreArray(frames_between(busy_patch, 10, 13)));
    EXPECT_THAT(run.shared().live_snapshot().trace, IsEmpty());
}

TEST(ProcessorLiveValues, ATraceNobodyTakesHoldsSixtyFourFramesThenStartsAgainInPlace) {
    ProcessorRun run(48000, busy_patch);
    const float* storage = run.shared().trace.values.data();
    run.blocks(256 * 48, 512);
    EXPECT_THAT(run.shared().trace.values, SizeIs(64 * live_frame_size));
    // The 65th frame finds the trace full: the 64 before it are dropped.
    run.blocks(4 * 48, 512);
    EXPECT_THAT(run.shared().trace.values, ElementsAreArray(frames_between(busy_patch, 64, 65)));
    EXPECT_EQ(run.shared().trace.values.data(), storage);
}

TEST(ProcessorLiveValues, AFrameIsDroppedRatherThanWaitedForWhileTheEditorHoldsTheTrace) {
    ProcessorRun run(48000, busy_patch);
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool block_done = false;
    // The editor's side: it holds the trace until the block is done, or at most 10 seconds.
    std::thread editor([&] {
        const std::lock_guard trace(run.shared().trace.lock);
        std::unique_lock lock(mutex);
        held = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return block_done; });
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return held; });
    }
    run.block(512);
    {
        const std::lock_guard lock(mutex);
        block_done = true;
    }
    changed.notify_all();
    editor.join();
    EXPECT_THAT(run.shared().live_snapshot().trace, IsEmpty());

    // The next frames come as usual; the one after the 8th tick is the first in the trace.
    run.block(512);
    const std::vector<float> trace = run.shared().live_snapshot().trace;
    EXPECT_THAT(trace, ElementsAreArray(frames_between(busy_patch, 2, 5)));
}

} // namespace
} // namespace zentrel::testing
