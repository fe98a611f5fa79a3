// The eight periodic shapes. Each turns a tap's phase into a value in [-1, 1]; a and b change
// what they do per shape (lean, fold, curve, width, chance, steps, ...).
#include "wave_shapes.hpp"

#include "chaos/chaos_common.hpp"

#include <cstddef>
#include <numbers>
#include <type_traits>

namespace zentrel {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
using chaos::two_pi;

// The controls of one tick as every shape reads them.
struct Controls {
    float a;
    float b;
    float a_c;     // a kept away from 0 and 1, where warp and the square edge divide by it
    float levels;  // snap levels: 16 at b = 0.02 down to 2 at b = 1
    bool snapping; // b >= 0.02; below that values are not snapped
};

Controls controls(float a, float b) {
    return Controls{.a = a,
                    .b = b,
                    .a_c = clamp(a, 0.01f, 0.99f),
                    .levels = max(round_half_away(16.0f - 14.0f * b), 2.0f),
                    .snapping = b >= 0.02f};
}

// Moves the phase so that the first half cycle ends at a_c.
float warp(float p, float a_c) {
    return p < a_c ? p * 0.5f / a_c : (p - a_c) * 0.5f / (1.0f - a_c) + 0.5f;
}

// Snaps y in [-1, 1] to one of `levels` evenly spaced levels.
float snap(float y, float levels) {
    const float t = clamp((y + 1.0f) * 0.5f, 0.0f, 1.0f);
    const float q = min(std::floor(t * levels), levels - 1.0f);
    return q / (levels - 1.0f) * 2.0f - 1.0f;
}

float snapped(float y, const Controls& c) {
    return c.snapping ? snap(y, c.levels) : y;
}

// A triangle starting at 0 and rising, like a sine.
float triangle_wave(float x) {
    const float q = frac(x + 0.25f);
    return q < 0.5f ? 4.0f * q - 1.0f : 3.0f - 4.0f * q;
}

// (t in [0, 1]) ^ exponent, back onto [-1, 1].
float bend_curve(float t, float exponent) {
    return 2.0f * maths::pow(clamp(t, 0.0f, 1.0f), exponent) - 1.0f;
}

// At a cycle wrap of a random-level tap: with chance a a new level (for smoothRandom only a step
// of at least 2 % towards the drawn value, more with b), otherwise the level holds.
void draw_level(SourceState::Levels& level, const Controls& c, bool smooth, Rng& rng) {
    const float u = (rng.bipolar() + 1.0f) * 0.5f;
    if (c.a >= u) {
        float v = rng.bipolar();
        if (smooth) v = level.to + (v - level.to) * max(c.b, 0.02f);
        level.from = level.to;
        level.to = v;
    } else {
        level.from = level.to;
    }
}

// Where morph's ring of six waves stands: between wave `first` and the next, `blend` of the way.
struct MorphRing {
    std::uint32_t first;
    float blend;
    float steps; // steps of the staircase and the random steps, 2 to 16
};

float morph_wave(std::uint32_t k, float p, float steps, const SourceState& state) {
    switch (k) {
    case 0:
        return maths::sin(two_pi * p);
    case 1:
        return triangle_wave(p);
    case 2:
        return 2.0f * p - 1.0f;
    case 3:
        return p < 0.5f ? 1.0f : -1.0f;
    case 4:
        return 2.0f * std::floor(p * steps) / max(steps - 1.0f, 1.0f) - 1.0f;
    default: {
        const auto step = saturating_cast<std::uint32_t>(min(std::floor(p * steps), 15.0f));
        return state.step_pool[step];
    }
    }
}

float drawn_value(const std::vector<float>& table, float p, const Controls& c) {
    const std::size_t n = table.size();
    if (n == 0) return snapped(0.0f, c);
    const float pos = static_cast<float>(n) * p;
    const std::size_t i = std::min(saturating_cast<std::size_t>(pos), n - 1);
    const std::size_t next = i + 1 == n ? 0 : i + 1;
    const float f = pos - static_cast<float>(i);
    float t = 0.0f;
    if (c.a < 0.5f) {
        // The glide to the next point fills the last 2a of each segment.
        if (!(2.0f * c.a <= 0.0f)) t = clamp((f - (1.0f - 2.0f * c.a)) / (2.0f * c.a), 0.0f, 1.0f);
    } else {
        // From straight lines at a = 0.5 to cosine curves at a = 1.
        const float e = 0.5f - 0.5f * maths::cos(pi * f);
        t = f + (e - f) * (2.0f * c.a - 1.0f);
    }
    const float y = clamp(table[i] + (table[next] - table[i]) * t, -1.0f, 1.0f);
    return snapped(y, c);
}

// Runs `value(p, j, wrapped)` for taps j = 0 .. 3 in order, after remembering each tap's phase;
// a tap wrapped when its phase jumped back by more than half a cycle.
template <class Value>
Taps each_tap(SourceState& state, float phase, float spread, Value&& value) {
    Taps values{};
    for (std::size_t j = 0; j < values.size(); ++j) {
        const float p = frac(static_cast<float>(j) * spread * 0.25f + phase);
        const float before = state.tap_phases[j];
        state.tap_phases[j] = p;
        values[j] = value(p, j, before > p && before - p > 0.5f);
    }
    return values;
}

} // namespace

Taps wave_taps(const Shape& shape, SourceState& state, float phase, float spread, float a, float b,
               Rng& rng) {
    const Controls c = controls(a, b);
    return std::visit(
        [&](const auto& s) -> Taps {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Shape::Sine>) {
                return each_tap(state, phase, spread, [&](float p, std::size_t, bool) {
                    const float sine = maths::sin(two_pi * warp(p, c.a_c));
                    // Gain up to 5 folds the peaks back into [-1, 1].
                    float f = maths::fmod(sine * (4.0f * b + 1.0f) + 1.0f, 4.0f);
                    if (f < 0.0f) f += 4.0f;
                    return 1.0f - std::fabs(f - 2.0f);
                });
            } else if constexpr (std::is_same_v<S, Shape::Triangle>) {
                const float exponent = maths::exp2((b - 0.5f) * 4.0f);
                return each_tap(state, phase, spread, [&](float p, std::size_t, bool) {
                    const float t = triangle_wave(warp(p, c.a_c));
                    return bend_curve((t + 1.0f) * 0.5f, exponent);
                });
            } else if constexpr (std::is_same_v<S, Shape::Saw>) {
                const float exponent = maths::exp2((a - 0.5f) * 4.0f);
                return each_tap(state, phase, spread, [&](float p, std::size_t, bool) {
                    return snapped(bend_curve(((2.0f * p - 1.0f) + 1.0f) * 0.5f, exponent), c);
                });
            } else if constexpr (std::is_same_v<S, Shape::Square>) {
                return each_tap(state, phase, spread, [&](float p, std::size_t, bool) {
                    const float sign = p < c.a_c ? 1.0f : -1.0f;
                    if (0.2f * b <= 0.0f) return sign;
                    // Straight ramps through 0 at each edge, 0.1 b of a cycle on either side.
                    const float edge = min(std::fabs(p - c.a_c), min(p, 1.0f - p));
                    return sign * min(edge / (0.1f * b), 1.0f);
                });
            } else if constexpr (std::is_same_v<S, Shape::SampleHold> ||
                                 std::is_same_v<S, Shape::SmoothRandom>) {
                constexpr bool smooth = std::is_same_v<S, Shape::SmoothRandom>;
                return each_tap(state, phase, spread, [&](float p, std::size_t j, bool wrapped) {
                    SourceState::Levels& level = state.levels[j];
                    if (wrapped) draw_level(level, c, smooth, rng);
                    if constexpr (smooth)
                        return level.from +
                               (level.to - level.from) * (0.5f - 0.5f * maths::cos(pi * p));
                    else
                        return snapped(level.to, c);
                });
            } else if constexpr (std::is_same_v<S, Shape::Morph>) {
                const float s6 = 6.0f * frac(a);
                const auto first = saturating_cast<std::uint32_t>(std::floor(s6));
                const MorphRing ring{.first = first,
                                     .blend = s6 - static_cast<float>(first),
                                     .steps = round_half_away(14.0f * b + 2.0f)};
                return each_tap(state, phase, spread, [&](float p, std::size_t j, bool wrapped) {
                    if (wrapped && j == 0) {
                        for (float& step : state.step_pool)
                            step = rng.bipolar();
                    }
                    const float from = morph_wave(ring.first % 6, p, ring.steps, state);
                    const float to = morph_wave((ring.first + 1) % 6, p, ring.steps, state);
                    return clamp(from * (1.0f - ring.blend) + to * ring.blend, -1.0f, 1.0f);
                });
            } else if constexpr (std::is_same_v<S, Shape::Drawn>) {
                return each_tap(state, phase, spread, [&](float p, std::size_t, bool) {
                    return drawn_value(s.table, p, c);
                });
            } else {
                return Taps{}; // chaos and input shapes are not waves
            }
        },
        shape.value);
}

} // namespace zentrel
