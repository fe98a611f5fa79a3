// The main thread storing patches, asking for restarts and taking live snapshots while the
// audio thread runs blocks, as in a session where the user edits a playing patch. Built with
// ThreadSanitizer as well, where it shows any access the two threads share without order.
#include "processor_test_support.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace zentrel::testing {
namespace {

TEST(ProcessorStress, TheMainThreadEditsWhileTheAudioThreadRuns) {
    const auto shared = std::make_shared<SharedState>();
    const auto processor = std::make_unique<Processor>(shared, 44100);
    const std::vector<std::string_view> patches = {busy_patch, every_tick_patch,
                                                   R"({"sources": [], "outputs": []})"};
    std::atomic<bool> audio_done{false};
    std::atomic<long> blocks_out_of_order{0};

    std::thread audio([&] {
        MidiOut midi_out(8192);
        const std::uint32_t sizes[] = {64, 512, 1, 1000, 333};
        for (int block = 0; block < 10000; ++block) {
            const std::uint32_t frames = sizes[block % 5];
            midi_out.clear();
            const bool playing = block % 3 == 0;
            const HostTransport host{.beat = playing ? std::optional<double>(block * 0.1)
                                                     : std::nullopt,
                                     .tempo = 125.0f};
            processor->process_block(frames, host, midi_out);
            std::uint32_t last = 0;
            for (const PackedMidi& midi : midi_out.words()) {
                if (midi.offset() < last || midi.offset() >= frames) ++blocks_out_of_order;
                last = midi.offset();
            }
        }
        audio_done = true;
    });

    long stores = 0;
    long frames_seen = 0;
    while (!audio_done) {
        EXPECT_TRUE(shared->patch.store_patch(patch_value(patches[stores % patches.size()])));
        ++stores;
        if (stores % 7 == 0) shared->restart_requested = true;
        const LiveSnapshot snapshot = shared->live_snapshot();
        EXPECT_EQ(snapshot.trace.size() % live_frame_size, 0u);
        EXPECT_LE(snapshot.trace.size(), trace_capacity);
        frames_seen += static_cast<long>(snapshot.trace.size() / live_frame_size);
        EXPECT_TRUE(shared->patch.stored_patch().has_value());
    }
    audio.join();

    EXPECT_EQ(blocks_out_of_order, 0);
    EXPECT_GT(stores, 0);
    EXPECT_GT(frames_seen, 0);
}

} // namespace
} // namespace zentrel::testing
