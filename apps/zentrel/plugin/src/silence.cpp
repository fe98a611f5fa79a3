#include "silence.hpp"

#include <algorithm>

namespace zentrel {

void silence_outputs(clap_audio_buffer* outputs, std::uint32_t count, std::uint32_t frames) {
    if (outputs == nullptr) return;
    for (std::uint32_t port = 0; port < count; ++port) {
        const clap_audio_buffer& buffer = outputs[port];
        if (buffer.data32 == nullptr) continue;
        for (std::uint32_t channel = 0; channel < buffer.channel_count; ++channel) {
            float* samples = buffer.data32[channel];
            if (samples == nullptr) break;
            std::fill_n(samples, frames, 0.0f);
        }
    }
}

} // namespace zentrel
