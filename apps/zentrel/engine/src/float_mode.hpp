#pragma once

#include <xmmintrin.h>

namespace zentrel {

// Holds the floating-point mode the engine computes in for the length of one engine call and
// gives the host's mode back on return, so that the results do not depend on the flags the
// host's audio thread runs with.
//
// The mode: round to nearest, every exception masked, and flush-to-zero with
// denormals-are-zero. Subnormal numbers take many times longer to compute with on x86-64, and a
// decaying source (a ringing lattice left alone, a smoothing memory) runs through them for
// seconds on end; flushed to zero, the decay ends instead, in the same way on every machine.
class EngineFloatMode {
public:
    EngineFloatMode() : host_(_mm_getcsr()) { _mm_setcsr(engine_mode); }
    ~EngineFloatMode() { _mm_setcsr(host_); }
    EngineFloatMode(const EngineFloatMode&) = delete;
    EngineFloatMode& operator=(const EngineFloatMode&) = delete;

    static constexpr unsigned int exceptions_masked = 0x1F80u;
    static constexpr unsigned int flush_to_zero = 0x8000u;
    static constexpr unsigned int denormals_are_zero = 0x0040u;
    static constexpr unsigned int engine_mode =
        exceptions_masked | flush_to_zero | denormals_are_zero; // rounding bits 0: nearest

private:
    unsigned int host_;
};

} // namespace zentrel
