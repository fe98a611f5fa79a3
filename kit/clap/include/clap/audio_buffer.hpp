#pragma once

#include <cstddef>
#include <cstdint>

// One audio port's channels for a block: 32-bit or 64-bit channel pointers (or both).
extern "C" {

struct clap_audio_buffer {
    float** data32;
    double** data64;
    std::uint32_t channel_count;
    std::uint32_t latency;
    std::uint64_t constant_mask;
};

} // extern "C"

static_assert(sizeof(clap_audio_buffer) == 32);
static_assert(offsetof(clap_audio_buffer, channel_count) == 16);
static_assert(offsetof(clap_audio_buffer, constant_mask) == 24);
