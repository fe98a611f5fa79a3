#pragma once

namespace zentrel {

// The instruction sets that code running several sources side by side in vector lanes can use:
// SSE2 on every x86-64 processor, AVX2 and AVX-512 (without fused multiply-add, so with the same
// bits) where the processor has them.
enum class LaneIsa { Sse2, Avx2, Avx512 };

// The widest set this processor runs, found once when the program starts.
LaneIsa best_lane_isa();

} // namespace zentrel
