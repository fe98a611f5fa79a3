#include "zentrel/lanes.hpp"

namespace zentrel {

namespace {

// Found before the program runs, so that the audio thread never waits for it.
const LaneIsa detected = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return LaneIsa::Avx512;
    return __builtin_cpu_supports("avx2") ? LaneIsa::Avx2 : LaneIsa::Sse2;
}();

} // namespace

LaneIsa best_lane_isa() {
    return detected;
}

} // namespace zentrel
