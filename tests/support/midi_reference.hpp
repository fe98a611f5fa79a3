#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <zentrel/engine.hpp>

namespace plugin_tests {

// A MIDI 1.0 message in the line format of the project's CLAP host, "<frame> midi b0 10 40".
std::string midi_line(std::uint64_t frame, std::uint8_t status, std::uint8_t data1,
                      std::uint8_t data2);

struct Timed {
    std::uint64_t frame;
    std::string line;
};

// The default patch's messages over `ticks` ticks computed by the engine library, one tick per
// engine call, each tick on frame 48 x its number (48 kHz); the transport moves on by
// `beats_per_tick` from `start` on every tick.
std::vector<Timed> default_patch_stream(std::size_t ticks, const zentrel::HostTransport& start,
                                        double beats_per_tick);

// Controllers of every kind and a note, standing still: a 7-bit controller, a 14-bit pair, a
// bend and a pressure at 0.625, and note 60 on channel 4.
inline constexpr std::string_view still_patch = R"({"sources": [
    {"shape": {"kind": "sine"}, "rate": {"mode": "free", "hz": 0}, "depth": 0, "offset": 0.25},
    {"shape": {"kind": "sine"}, "rate": {"mode": "free", "hz": 0}, "depth": 0}],
  "routes": [{"from": 0, "to": "output", "index": 0, "amount": 1},
             {"from": 0, "to": "output", "index": 1, "amount": 1},
             {"from": 0, "to": "output", "index": 2, "amount": 1},
             {"from": 0, "to": "output", "index": 3, "amount": 1},
             {"from": 1, "to": "output", "index": 4, "amount": 1}],
  "outputs": [{"cc": 20}, {"cc": 5, "fine": true}, {"cc": 0, "message": "bend"},
              {"cc": 0, "message": "pressure"},
              {"cc": 0, "channel": 3, "dest": {"kind": "midiNote"}}]})";

// The still patch's controller messages on a tick at `frame`: (0.25 + 1) / 2 = 0.625 is 79 of
// 127 (79.375 rounded) and 10239 of 16383 (10239.375), which is 79 x 128 + 127.
std::vector<std::string> still_controllers(std::uint64_t frame);

} // namespace plugin_tests
