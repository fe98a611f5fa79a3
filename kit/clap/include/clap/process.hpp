#pragma once

#include "clap/audio_buffer.hpp"
#include "clap/event_lists.hpp"
#include "clap/transport.hpp"

#include <cstddef>
#include <cstdint>

extern "C" {

struct clap_process {
    std::int64_t steady_time;
    std::uint32_t frames_count;
    const clap_event_transport* transport; // null when the host has none
    const clap_audio_buffer* audio_inputs;
    clap_audio_buffer* audio_outputs;
    std::uint32_t audio_inputs_count;
    std::uint32_t audio_outputs_count;
    const clap_input_events* in_events;
    const clap_output_events* out_events;
};

} // extern "C"

static_assert(sizeof(clap_process) == 64);
static_assert(offsetof(clap_process, transport) == 16);
static_assert(offsetof(clap_process, audio_inputs_count) == 40);
static_assert(offsetof(clap_process, in_events) == 48);
