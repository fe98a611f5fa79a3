// The song position and tempo the processor hands to the engine for each run of ticks.
#include "processor_test_support.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace zentrel::testing {
namespace {

// A saw locked to the song position, a sixteenth of a beat long, on a 14-bit controller (every
// step of the position shows), and a run signal (it says whether the engine sees a running
// host).
constexpr std::string_view synced_patch = R"({"tempo": 90,
  "sources": [{"shape": {"kind": "saw"}, "rate": {"mode": "sync", "beats": 0.0625}}],
  "routes": [{"from": 0, "tap": 0, "to": "output", "index": 0, "amount": 1}],
  "outputs": [{"cc": 1, "fine": true}, {"cc": 2, "signal": {"kind": "run"}}]})";

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

struct TransportCase {
    const char* name;
    std::optional<float> host_tempo;
    std::optional<double> host_beat;
    std::optional<float> engine_tempo; // what the engine is told
    bool engine_beat;                  // whether it gets a song position
    float advance_tempo;               // how fast that position moves on within the block
};

void PrintTo(const TransportCase& c, std::ostream* out) {
    *out << c.name;
}

class ProcessorTransport : public ::testing::TestWithParam<TransportCase> {};

// Blocks of 512 at 48 kHz: from activation the engine runs 4, 4 and 3 ticks starting at
// frames 0, 192 and 384, then 1, 4, 4 and 2 ticks starting at 16, 64, 256 and 448.
TEST_P(ProcessorTransport, EachRunOfTicksGetsThePositionOfItsFirstFrame) {
    const TransportCase& c = GetParam();
    struct Run {
        std::uint64_t start;
        std::size_t ticks;
    };
    const std::vector<std::vector<Run>> blocks = {{{0, 4}, {192, 4}, {384, 3}},
                                                  {{16, 1}, {64, 4}, {256, 4}, {448, 2}}};
    const std::vector<double> block_beats = {8.0, 8.5};

    ProcessorRun run(48000, synced_patch);
    EngineRun expected(patch_from(synced_patch));
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::optional<double> host_beat =
            c.host_beat ? std::optional<double>(*c.host_beat + block_beats[b]) : std::nullopt;
        run.block(512, {.beat = host_beat, .tempo = c.host_tempo});
        for (const Run& r : blocks[b]) {
            HostTransport transport{.beat = std::nullopt, .tempo = c.engine_tempo};
            if (c.engine_beat)
                transport.beat =
                    *host_beat + static_cast<double>(r.start) *
                                     (static_cast<double>(c.advance_tempo) / 60.0 / 48000.0);
            expected.step(r.ticks, transport, b * 512 + r.start, 48);
        }
    }
    ASSERT_FALSE(expected.sent().empty());
    EXPECT_EQ(run.sent(), expected.sent());
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, ProcessorTransport,
    ::testing::Values(
        // At 120 beats per minute the run that starts on frame 192 of a block at beat 8 is
        // at beat 8.008.
        TransportCase{"Playing", 120.0f, 0.0, 120.0f, true, 120.0f},
        TransportCase{"Stopped", 120.0f, std::nullopt, 120.0f, false, 120.0f},
        TransportCase{"NoTransport", std::nullopt, std::nullopt, std::nullopt, false, 90.0f},
        // Without a host tempo the engine runs at the patch's, and so does the position.
        TransportCase{"PlayingWithoutTempo", std::nullopt, 0.0, std::nullopt, true, 90.0f},
        // Tempos beyond the engine's range move the position as fast as the engine moves it.
        TransportCase{"Slow", 5.0f, 0.0, 5.0f, true, 20.0f},
        TransportCase{"Fast", 5000.0f, 0.0, 5000.0f, true, 999.0f},
        // A tempo the engine can't run on counts as none, a position that isn't finite too.
        TransportCase{"TempoNotANumber", nan, 0.0, std::nullopt, true, 90.0f},
        TransportCase{"TempoInfinite", inf, 0.0, std::nullopt, true, 90.0f},
        TransportCase{"TempoZero", 0.0f, 0.0, std::nullopt, true, 90.0f},
        TransportCase{"TempoNegative", -120.0f, 0.0, std::nullopt, true, 90.0f},
        TransportCase{"BeatNotANumber", 120.0f, std::numeric_limits<double>::quiet_NaN(), 120.0f,
                      false, 120.0f},
        TransportCase{"BeatInfinite", 120.0f, -std::numeric_limits<double>::infinity(), 120.0f,
                      false, 120.0f}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentrel::testing
