// The patch a processor runs: where it starts, new patches and restarts from the main thread,
// and what happens to messages the block's list has no room for.
#include "processor_test_support.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zentrel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Five controllers standing still at different values: everything is sent on the first tick
// and nothing after it.
constexpr std::string_view still_patch = R"({"tempo": 100,
  "sources": [{"shape": {"kind": "sine"}, "rate": {"mode": "free", "hz": 0}, "depth": 0,
               "offset": 0.5}],
  "routes": [{"from": 0, "tap": 0, "to": "output", "index": 0, "amount": 1},
             {"from": 0, "tap": 0, "to": "output", "index": 1, "amount": 1},
             {"from": 0, "tap": 0, "to": "output", "index": 2, "amount": 1},
             {"from": 0, "tap": 0, "to": "output", "index": 3, "amount": 1},
             {"from": 0, "tap": 0, "to": "output", "index": 4, "amount": 1}],
  "outputs": [{"cc": 20}, {"cc": 21, "offset": 0.1}, {"cc": 22, "offset": 0.2},
              {"cc": 23, "offset": -0.3}, {"cc": 24, "offset": -0.4}]})";

// A field of rain, a saw on 14-bit controllers and the reset signal: a restart shows in each.
constexpr std::string_view edit_patch = R"({"sources": [
    {"shape": {"kind": "field", "motion": "rain"}, "rate": {"mode": "free", "hz": 5}},
    {"shape": {"kind": "saw"}, "rate": {"mode": "free", "hz": 1.3}}],
  "routes": [{"from": 0, "tap": 0, "to": "output", "index": 0, "amount": 1},
             {"from": 1, "tap": 2, "to": "output", "index": 1, "amount": 1}],
  "outputs": [{"cc": 1, "fine": true}, {"cc": 2, "fine": true},
              {"cc": 61, "signal": {"kind": "reset"}}]})";

// What an engine sends over `ticks` ticks at 48 kHz, the first on `first_frame`.
void run_ticks(EngineRun& engine, std::uint64_t first_frame, std::size_t ticks) {
    for (std::size_t k = 0; k < ticks; ++k)
        engine.step(1, {}, first_frame + 48 * k, 48);
}

std::vector<Sent> first_block_of(std::string_view patch_text) {
    EngineRun engine(patch_from(patch_text));
    run_ticks(engine, 0, 11);
    return engine.sent();
}

std::vector<Sent> first_block_of_default() {
    EngineRun engine(default_patch());
    run_ticks(engine, 0, 11);
    return engine.sent();
}

// The messages a processor sends in its first block of 512 frames.
std::vector<Sent> first_block(const std::shared_ptr<SharedState>& shared) {
    const auto processor = std::make_unique<Processor>(shared, 48000);
    MidiOut midi_out(8192);
    processor->process_block(512, {}, midi_out);
    std::vector<Sent> sent;
    for (const PackedMidi& midi : midi_out.words())
        sent.push_back({midi.offset(), midi.status(), midi.data1(), midi.data2()});
    return sent;
}

TEST(ProcessorPatch, WithNothingStoredItStartsFromTheDefaultPatch) {
    const auto shared = std::make_shared<SharedState>();
    EXPECT_EQ(first_block(shared), first_block_of_default());
}

TEST(ProcessorPatch, ItStartsFromThePendingPatchAndTheLastOneStoredWins) {
    const auto shared = std::make_shared<SharedState>();
    ASSERT_TRUE(shared->patch.store_patch(patch_value(edit_patch)));
    ASSERT_TRUE(shared->patch.store_patch(patch_value(still_patch)));
    EXPECT_EQ(first_block(shared), first_block_of(still_patch));
}

TEST(ProcessorPatch, ALaterActivationRunsTheStoredPatchNotTheDefaultOne) {
    const auto shared = std::make_shared<SharedState>();
    ASSERT_TRUE(shared->patch.store_patch(patch_value(still_patch)));
    EXPECT_EQ(first_block(shared), first_block_of(still_patch));
    // The first processor took the pending patch; the stored one stays the user's.
    EXPECT_EQ(first_block(shared), first_block_of(still_patch));
    // A newer patch waiting wins over the stored value.
    ASSERT_TRUE(shared->patch.store_patch(patch_value(edit_patch)));
    EXPECT_EQ(first_block(shared), first_block_of(edit_patch));
}

TEST(ProcessorPatch, ANewPatchIsInstalledAtTheStartOfTheNextBlockOnTheSameTickGrid) {
    ProcessorRun run(48000);
    EngineRun expected(default_patch());
    run.block(512);
    run_ticks(expected, 0, 11);

    ASSERT_TRUE(run.shared().patch.store_patch(patch_value(busy_patch)));
    run.block(512);
    expected.engine().set_patch(patch_from(busy_patch));
    run_ticks(expected, 512 + 16, 11);
    EXPECT_EQ(run.sent(), expected.sent());
}

TEST(ProcessorPatch, ARestartSentWithAPatchRestartsTheNewPatch) {
    ProcessorRun run(48000, busy_patch);
    run.blocks(3 * 512, 512);
    ASSERT_TRUE(run.shared().patch.store_patch(patch_value(edit_patch)));
    run.shared().restart_requested = true;
    run.block(512);
    EXPECT_FALSE(run.shared().restart_requested);
    // And one more block, for what the restart set going.
    run.block(512);

    // Three blocks of 512 are 32 ticks; the fourth block starts with its first tick on frame 0.
    auto engine_after = [](bool restart) {
        EngineRun engine(patch_from(busy_patch));
        run_ticks(engine, 0, 32);
        engine.engine().set_patch(patch_from(edit_patch));
        if (restart) engine.engine().reset();
        run_ticks(engine, 3 * 512, 22);
        return engine.sent();
    };
    const std::vector<Sent> expected = engine_after(true);
    EXPECT_EQ(run.sent(), expected);
    // The restart shows: without it the new patch would send other messages.
    EXPECT_NE(engine_after(false), expected);
}

TEST(ProcessorPatch, MessagesWithoutRoomInTheBlockWaitForALaterTick) {
    ProcessorRun run(48000, still_patch, 3);
    const std::vector<Sent> all = first_block_of(still_patch);
    ASSERT_THAT(all, SizeIs(5));

    // One tick per block of 48 frames: the first tick's five controllers go out three now and
    // two on the next tick, none lost, and then nothing is left to send.
    EXPECT_THAT(run.block(48), ElementsAre(0, 0, 0));
    EXPECT_THAT(run.block(48), ElementsAre(0, 0));
    EXPECT_THAT(run.block(48), IsEmpty());
    std::vector<Sent> expected = all;
    expected[3].frame = expected[4].frame = 48;
    EXPECT_EQ(run.sent(), expected);
}

} // namespace
} // namespace zentrel::testing
