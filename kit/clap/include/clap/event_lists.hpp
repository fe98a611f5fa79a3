#pragma once

#include "clap/events.hpp"

#include <cstdint>

// The host's event lists for one block: the plug-in reads the input list and pushes to the
// output list, which copies each pushed event.
extern "C" {

struct clap_input_events {
    void* ctx;
    std::uint32_t (*size)(const clap_input_events* list);
    const clap_event_header* (*get)(const clap_input_events* list, std::uint32_t index);
};

struct clap_output_events {
    void* ctx;
    bool (*try_push)(const clap_output_events* list, const clap_event_header* event);
};

} // extern "C"

static_assert(sizeof(clap_input_events) == 24);
static_assert(sizeof(clap_output_events) == 16);
