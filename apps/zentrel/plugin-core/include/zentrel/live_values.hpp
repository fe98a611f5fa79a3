#pragma once

#include <array>
#include <cstddef>
#include <vector>
#include <zentrel/engine.hpp>

namespace zentrel {

// One frame of live values: the four taps of each of the 16 sources, source by source, then
// the values of the 64 outputs.
inline constexpr std::size_t live_tap_count = std::tuple_size_v<Engine::TapValues>;
inline constexpr std::size_t live_output_count = std::tuple_size_v<Engine::OutputValues>;
inline constexpr std::size_t live_frame_size = live_tap_count + live_output_count;
using LiveFrame = std::array<float, live_frame_size>;

// The trace keeps at most this many frames between two polls of the editor.
inline constexpr std::size_t trace_frames = 64;
inline constexpr std::size_t trace_capacity = trace_frames * live_frame_size;

// What the editor's poll gets: the latest frame, and every frame traced since the previous poll.
struct LiveSnapshot {
    LiveFrame current{};
    // Whole frames, oldest first.
    std::vector<float> trace;
};

} // namespace zentrel
