#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>
#include <zentrel/engine.hpp>
#include <zentrel/processor.hpp>

// Processors run block by block, and engines run directly to compare them with.
namespace zentrel::testing {

// Many kinds of sources and outputs at once: a 14-bit controller, a chaos system, notes with a
// scale, a synced source under a route, a held bend, a lattice field, a clock and the reset.
inline constexpr std::string_view busy_patch = R"({"tempo": 97,
  "sources": [
    {"shape": {"kind": "saw"}, "rate": {"mode": "free", "hz": 1.3}},
    {"shape": {"kind": "lorenz"}, "rate": {"mode": "free", "hz": 2}},
    {"shape": {"kind": "sampleHold"}, "rate": {"mode": "free", "hz": 7}},
    {"shape": {"kind": "sine"}, "rate": {"mode": "sync", "beats": 0.5}, "smooth": 0.01},
    {"shape": {"kind": "field", "motion": "rain"}, "rate": {"mode": "free", "hz": 3}}],
  "routes": [
    {"from": 0, "tap": 0, "to": "output", "index": 0, "amount": 1},
    {"from": 1, "tap": 1, "to": "output", "index": 1, "amount": 1},
    {"from": 2, "tap": 0, "to": "output", "index": 2, "amount": 1},
    {"from": 3, "tap": 2, "to": "output", "index": 3, "amount": 1},
    {"from": 4, "tap": 3, "to": "output", "index": 4, "amount": 0.8},
    {"from": 0, "tap": 1, "to": "source", "index": 3, "param": "depth", "amount": 0.3}],
  "outputs": [
    {"cc": 1, "fine": true},
    {"cc": 40, "channel": 2},
    {"cc": 0, "dest": {"kind": "midiNote"}, "quantize": {"scale": "major"}},
    {"cc": 0, "message": "bend", "hold": 0.25},
    {"cc": 0, "message": "pressure"},
    {"cc": 60, "signal": {"kind": "clock", "ppqn": 4}},
    {"cc": 61, "signal": {"kind": "reset"}}]})";

// A saw at 1 Hz on a 14-bit controller: its low half (controller 33) changes on every tick, so
// its messages show where the ticks fall.
inline constexpr std::string_view every_tick_patch = R"({"sources": [
    {"shape": {"kind": "saw"}, "rate": {"mode": "free", "hz": 1}}],
  "routes": [{"from": 0, "tap": 0, "to": "output", "index": 0, "amount": 1}],
  "outputs": [{"cc": 1, "fine": true}]})";
inline constexpr std::uint8_t every_tick_controller = 33;

// One generated message with its frame counted from the start of the run.
struct Sent {
    std::uint64_t frame;
    std::uint8_t status; // with the channel
    std::uint8_t data1;
    std::uint8_t data2;
    bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sent& sent);

// A patch from its JSON text; the test fails when it doesn't read.
Patch patch_from(std::string_view text);
// A patch's JSON text as the main thread stores it.
json::Value patch_value(std::string_view text);

// A processor on its own shared state, with what its blocks have sent so far.
class ProcessorRun {
public:
    // With `patch_text`, that patch is stored before the processor is built.
    explicit ProcessorRun(double sample_rate, std::optional<std::string_view> patch_text = {},
                          std::size_t midi_room = 8192);

    // Runs one block and returns the frames (within the block) of its messages.
    std::vector<std::uint32_t> block(std::uint32_t frames, const HostTransport& host = {});
    // Runs `total` frames in blocks of `size` (the last one shorter).
    void blocks(std::uint64_t total, std::uint32_t size);

    SharedState& shared() { return *shared_; }
    const std::vector<Sent>& sent() const { return sent_; }
    std::uint64_t frames_run() const { return frames_run_; }

private:
    std::shared_ptr<SharedState> shared_;
    std::unique_ptr<Processor> processor_;
    MidiOut midi_out_;
    std::uint64_t frames_run_ = 0;
    std::vector<Sent> sent_;
};

// An engine run directly, one `step` call at a time.
class EngineRun {
public:
    explicit EngineRun(Patch patch);

    // One engine call; its messages are kept with the frame of their tick, `frame_of_first`
    // for the first tick and `frames_per_tick` further for each next one.
    void step(std::size_t ticks, const HostTransport& transport, std::uint64_t frame_of_first,
              std::uint64_t frames_per_tick);

    Engine& engine() { return *engine_; }
    const std::vector<Sent>& sent() const { return sent_; }
    // The 128 values of a live frame as of the last tick: taps, then outputs.
    std::vector<float> frame() const;

private:
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<EventList> events_;
    std::vector<Sent> sent_;
};

} // namespace zentrel::testing
