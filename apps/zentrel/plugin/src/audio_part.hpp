#pragma once

#include "host_transport.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <zentrel/midi_out.hpp>
#include <zentrel/processor.hpp>
#include <zentrel/shared_state.hpp>

namespace zentrel {

// What one activation gives the audio thread: built by activate, dropped by deactivate, used
// only by the audio thread in between.
struct AudioPart {
    static constexpr std::size_t midi_out_capacity = 8192;

    // Main thread: builds the processor for the sample rate, with its own handle on the
    // instance's shared state.
    AudioPart(std::shared_ptr<SharedState> shared, double sample_rate);

    // Fills midi_out with the block's generated messages, in non-decreasing offset order.
    void generate(std::uint32_t frames, const HostTransport& host);

    Processor processor;
    MidiOut midi_out{midi_out_capacity};
};

} // namespace zentrel
