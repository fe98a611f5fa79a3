#pragma once

#include "zentrel/maths.hpp"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <span>

// The few numeric helpers every engine calculation shares. The engine's results depend on the
// exact order of float operations, so each helper does one documented thing and nothing more.
namespace zentrel {

// The engine's random generator: xorshift32 with shifts 13, 17 and 5. Each draw advances the
// state once and reads the new state.
struct Rng {
    std::uint32_t state;

    constexpr std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // A draw in [0, 1): the top 24 bits of the new state, scaled by 2^-24.
    float unit() { return static_cast<float>(next() >> 8) * 0x1p-24f; }
    // out.size() draws of `unit` into `out`, leaving the state where those calls would. Long
    // runs are drawn as several shorter chains side by side, each starting from the state the
    // draws before it reach, which the generator's linearity gives without drawing them.
    void units(std::span<float> out);
    // A draw in [-1, 1): 2u - 1.
    float bipolar() { return 2.0f * unit() - 1.0f; }
};

// The remainder of x after truncated division by 1, moved into [0, 1) when negative, in the
// precision of x. A tiny negative x rounds up to exactly 1 in the addition, as the plain
// arithmetic does; code that turns the result into an index must bound it.
inline float frac(float x) {
    const float r = maths::fmod(x, 1.0f);
    return r < 0.0f ? r + 1.0f : r;
}

inline double frac(double x) {
    const double r = maths::fmod(x, 1.0);
    return r < 0.0 ? r + 1.0 : r;
}

// lo if x < lo, else hi if x > hi, else x: the lower bound is tested first and NaN passes.
template <class T>
constexpr T clamp(T x, T lo, T hi) {
    return x < lo ? lo : (x > hi ? hi : x);
}

// The larger (smaller) of two values; when one of them is NaN the other one is the result, so
// that a bound such as max(rate, 0) always holds for a NaN input.
template <class T>
constexpr T max(T a, T b) {
    return (a < b || a != a) ? b : a;
}

template <class T>
constexpr T min(T a, T b) {
    return (b < a || a != a) ? b : a;
}

// Rounding of every engine value: halves go away from zero.
inline float round_half_away(float x) {
    return std::round(x);
}

// The one float-to-integer conversion of the engine: truncates toward zero, NaN gives 0 and
// values beyond the integer's range give its nearest bound (a plain cast would be undefined).
template <std::integral I, std::floating_point F>
constexpr I saturating_cast(F x) {
    using limits = std::numeric_limits<I>;
    // 2^digits, built from 2^(digits - 1) so that no shift overflows; powers of two are exact.
    constexpr F upper = static_cast<F>(limits::max() / 2 + 1) * F(2);
    constexpr F lower = limits::is_signed ? -upper : F(0);
    if (x != x) return 0;
    if (x >= upper) return limits::max();
    if (x <= lower) return limits::min();
    return static_cast<I>(x);
}

} // namespace zentrel
