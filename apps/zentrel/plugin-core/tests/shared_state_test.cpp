#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zentrel/shared_state.hpp>

namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using zentrel::SharedState;

TEST(SharedStateTest, StartsWithZeroCellsAnEmptyTraceWithFullRoomAndNoPatch) {
    SharedState shared;
    EXPECT_FALSE(shared.restart_requested.load());
    EXPECT_EQ(shared.patch.stored_patch(), std::nullopt);
    EXPECT_EQ(shared.patch.load_count(), 0u);
    EXPECT_THAT(shared.trace.values, IsEmpty());
    EXPECT_GE(shared.trace.values.capacity(), zentrel::trace_capacity);

    const zentrel::LiveSnapshot snapshot = shared.live_snapshot();
    EXPECT_THAT(snapshot.current, Each(0.0f));
    EXPECT_THAT(snapshot.trace, IsEmpty());
}

TEST(SharedStateTest, ASnapshotReadsTheCellsAndTakesTheTraceGatheredSinceTheLastOne) {
    SharedState shared;
    for (std::size_t cell = 0; cell < zentrel::live_frame_size; ++cell) {
        shared.live[cell].store(static_cast<float>(cell) - 0.5f, std::memory_order_relaxed);
    }
    shared.trace.values = {1.0f, 2.0f, 3.0f};

    const zentrel::LiveSnapshot first = shared.live_snapshot();
    EXPECT_EQ(first.current[0], -0.5f);
    EXPECT_EQ(first.current[64], 63.5f);
    EXPECT_EQ(first.current[127], 126.5f);
    EXPECT_THAT(first.trace, ElementsAre(1.0f, 2.0f, 3.0f));
    // The audio thread appends to what is left without ever growing it.
    EXPECT_THAT(shared.trace.values, IsEmpty());
    EXPECT_GE(shared.trace.values.capacity(), zentrel::trace_capacity);

    shared.trace.values.push_back(4.0f);
    EXPECT_THAT(shared.live_snapshot().trace, ElementsAre(4.0f));
    EXPECT_THAT(shared.live_snapshot().trace, IsEmpty());
}

} // namespace
