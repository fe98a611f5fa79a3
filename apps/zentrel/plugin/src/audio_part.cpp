#include "audio_part.hpp"

#include <utility>

namespace zentrel {

AudioPart::AudioPart(std::shared_ptr<SharedState> shared, double sample_rate)
    : processor(std::move(shared), sample_rate) {}

void AudioPart::generate(std::uint32_t frames, const HostTransport& host) {
    midi_out.clear();
    processor.process_block(frames, host, midi_out);
}

} // namespace zentrel
