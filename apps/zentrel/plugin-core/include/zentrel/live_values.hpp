#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace zentrel {

// One frame of live values: the four taps of each of the 16 sources, source by source, then
// the values of the 64 outputs.
inline constexpr std::size_t live_frame_size = 128;
using LiveFrame = std::array<float, live_frame_size>;

// The trace keeps at most this many values (64 frames) between two polls of the editor.
inline constexpr std::size_t trace_capacity = 8192;

// What the editor's poll gets: the latest frame, and every frame traced since the previous poll.
struct LiveSnapshot {
    LiveFrame current{};
    // Whole frames, oldest first.
    std::vector<float> trace;
};

} // namespace zentrel
