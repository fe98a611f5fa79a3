#pragma once

#include <clap/audio-buffer.h>
#include <cstdint>

namespace zentrel {

// Writes silence to the 32-bit channels of each output buffer, up to the first null channel.
// 64-bit channels are left as the host gave them, and so is each constant mask.
void silence_outputs(clap_audio_buffer* outputs, std::uint32_t count, std::uint32_t frames);

} // namespace zentrel
