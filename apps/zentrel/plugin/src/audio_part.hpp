#pragma once

#include "host_timing.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>
#include <zentrel/packed_midi.hpp>

namespace zentrel {

// What one activation gives the audio thread: built by activate, dropped by deactivate, used
// only by the audio thread in between.
struct AudioPart {
    static constexpr std::size_t midi_out_capacity = 8192;

    AudioPart();

    // Fills midi_out with the block's generated messages, in non-decreasing offset order.
    void generate(std::uint32_t frames, const HostTiming& timing);

    // Room for 8192 messages, never grown (the processor drops what doesn't fit).
    std::vector<PackedMidi> midi_out;
};

} // namespace zentrel
