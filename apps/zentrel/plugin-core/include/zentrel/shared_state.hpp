#pragma once

#include "zentrel/live_values.hpp"

#include <array>
#include <atomic>
#include <core/patch_state.hpp>
#include <mutex>
#include <vector>

namespace zentrel {

// What one plug-in instance shares between the main thread (host calls, the editor) and the
// audio thread. Held by counted reference: by the instance, by the processor of the current
// activation and by each open editor, and freed with its last holder. The audio thread never
// waits here: it tries locks once and uses plain atomics.
class SharedState {
public:
    SharedState();

    // The latest live frame, written by the audio thread at the end of every block and read by
    // the editor, cell by cell with relaxed atomics: a reader may see cells of two blocks.
    std::array<std::atomic<float>, live_frame_size> live{};
    static_assert(std::atomic<float>::is_always_lock_free);

    // Whole frames appended by the audio thread every 4 ticks, and taken by the editor's poll.
    // It always has room for `trace_capacity` values: the audio thread clears a full trace
    // rather than grow it, and drops a frame when the lock is busy.
    struct Trace {
        std::mutex lock;
        std::vector<float> values;
    } trace;

    core::PatchState patch;

    // Set by the editor; taken by the audio thread with one exchange per block.
    std::atomic<bool> restart_requested{false};

    // The live cells as they are now, and the trace gathered since the previous snapshot,
    // replaced by an empty one with full room. Main thread.
    LiveSnapshot live_snapshot();
};

} // namespace zentrel
