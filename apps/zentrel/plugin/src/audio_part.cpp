#include "audio_part.hpp"

namespace zentrel {

AudioPart::AudioPart() {
    midi_out.reserve(midi_out_capacity);
}

void AudioPart::generate(std::uint32_t /*frames*/, const HostTiming& /*timing*/) {
    // The processor runs the engine over the block here and appends its messages; until it
    // exists the block generates nothing.
    midi_out.clear();
}

} // namespace zentrel
