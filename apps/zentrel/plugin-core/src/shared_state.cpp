#include "zentrel/shared_state.hpp"

namespace zentrel {

namespace {

std::vector<float> empty_trace() {
    std::vector<float> values;
    values.reserve(trace_capacity);
    return values;
}

} // namespace

SharedState::SharedState() {
    trace.values = empty_trace();
}

LiveSnapshot SharedState::live_snapshot() {
    LiveSnapshot snapshot;
    for (std::size_t cell = 0; cell < live_frame_size; ++cell) {
        snapshot.current[cell] = live[cell].load(std::memory_order_relaxed);
    }
    // The fresh trace is made before the lock is taken, so the audio thread finds the lock
    // busy only for the swap.
    snapshot.trace = empty_trace();
    {
        const std::lock_guard lock(trace.lock);
        trace.values.swap(snapshot.trace);
    }
    return snapshot;
}

} // namespace zentrel
