// One source on one tick: route sums, effective parameters, drift, rate, cycle and phase, the raw
// tap values of its shape, and the tail every shape shares (polarity, depth, offset, smoothing,
// bit reduction).
#include "wave_shapes.hpp"
#include "zentrel/engine.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zentrel {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float tick_seconds = 0.001f;
constexpr float shortest_beats = 1.0f / 64.0f;
// Tap values smaller than this in magnitude become exactly 0, so that a decaying smoothing
// memory ends instead of running through ever smaller subnormal numbers.
constexpr float zero_below = 1e-20f;

// The raw values of a cvIn source: the input scaled by 2^(4b - 2) and limited, its negation, its
// magnitude and a slewed copy (time constant 2a seconds).
Taps input_taps(float input, float a, float b, float& slew) {
    const float x = clamp(input * maths::exp2(4.0f * b - 2.0f), -1.0f, 1.0f);
    if (2.0f * a > 0.0f)
        slew += (x - slew) * (1.0f - maths::exp(-tick_seconds / (2.0f * a)));
    else
        slew = x;
    return {x, -x, std::fabs(x), slew};
}

} // namespace

void Engine::tick_source(std::size_t i, const Tick& tick) {
    const Source& source = patch_.sources[i];
    const auto out = std::span(taps_).subspan(i * taps_per_source, taps_per_source);
    if (!source.enabled) {
        std::ranges::fill(out, 0.0f);
        return;
    }
    SourceState& state = sources_[i];

    const auto routed = [&](Param param) {
        return RouteTable::add(0.0f, routes_.to_source(i, param), taps_, prev_taps_);
    };
    const float rate_sum = routed(Param::Rate);
    const float depth = clamp(source.depth + routed(Param::Depth), -1.0f, 1.0f);
    const float offset = source.offset + routed(Param::Offset);
    const float phase_sum = routed(Param::Phase);
    const float a = clamp(source.a + routed(Param::A), 0.0f, 1.0f);
    const float b = clamp(source.b + routed(Param::B), 0.0f, 1.0f);
    const float spread = clamp(source.spread + routed(Param::Spread), 0.0f, 1.0f);
    const float smooth = max(source.smooth + 2.0f * routed(Param::Smooth), 0.0f);
    const float rough = clamp(source.rough + routed(Param::Rough), 0.0f, 1.0f);

    // Drift: slot 0 takes about 1.43 s from one random target to the next, slot 15 about 0.38 s.
    SourceState::Drift& drift = state.drift;
    state.drift_phase += (static_cast<float>(i) * 0.13f + 0.7f) * 0.001f;
    if (state.drift_phase >= 1.0f) {
        state.drift_phase -= 1.0f;
        const float next_a = rng_.bipolar();
        const float next_b = rng_.bipolar();
        drift = {.from_a = drift.to_a, .to_a = next_a, .from_b = drift.to_b, .to_b = next_b};
    }
    const float w = 0.5f - 0.5f * maths::cos(pi * state.drift_phase);
    const float drift_a = drift.from_a + (drift.to_a - drift.from_a) * w;
    const float drift_b = drift.from_b + (drift.to_b - drift.from_b) * w;

    // Rate: a rate route of 0.25 doubles the speed.
    const float octaves = drift_b * rough * 0.35f + rate_sum * 4.0f;
    const auto* sync = std::get_if<Rate::Sync>(&source.rate.value);
    const float length = sync ? max(sync->beats, shortest_beats) : 0.0f;
    float frequency =
        sync ? maths::exp2(octaves) *
                   static_cast<float>(tick.beats_per_tick / static_cast<double>(length) * 1000.0)
             : maths::exp2(octaves) * max(std::get<Rate::Free>(source.rate.value).hz, 0.0f);
    // An infinite rate (2^e can overflow too) would make the cycle NaN for good.
    if (!std::isfinite(frequency)) frequency = 0.0f;

    if (sync && rate_sum == 0.0f && rough == 0.0f)
        state.cycle = frac(tick.beat / static_cast<double>(length)); // locked to the song position
    else
        state.cycle = frac(state.cycle + static_cast<double>(frequency * tick_seconds));

    double phase = maths::fmod(
        static_cast<double>(phase_sum) + (static_cast<double>(source.phase) + state.cycle), 1.0);
    const TapTail tail{.depth = depth,
                       .offset = offset,
                       .k = smooth > 0.0f ? 1.0f - maths::exp(-tick_seconds / smooth) : 1.0f,
                       .d = rough * drift_a * 0.3f};
    if (const auto* input = std::get_if<Shape::CvIn>(&source.shape.value)) {
        const float value = input->channel < cv_input_count ? cv_inputs_[input->channel] : 0.0f;
        write_taps(i, input_taps(value, a, b, state.slew), tail);
        return;
    }
    if (phase < 0.0) phase += 1.0;
    const auto p = static_cast<float>(phase);
    if (!state.chaos) {
        write_taps(i, wave_taps(source.shape, state, p, spread, a, b, rng_), tail);
        return;
    }
    const ChaosInput in{
        .dt = tick_seconds, .rate = frequency, .a = a, .b = b, .spread = spread, .phase = p};
    auto* field = std::get_if<ChaosState::Lattice>(&state.chaos->value);
    auto* pendulum = std::get_if<ChaosState::Pendulum>(&state.chaos->value);
    if (field || pendulum) {
        // Its drops or pushes now, in slot order; its simulation beside the others'.
        PendingChaos& waiting = pending_[pending_count_++];
        waiting = {.slot = i,
                   .input = in,
                   .tail = tail,
                   .field = field,
                   .pendulum = pendulum,
                   .field_due = field ? field->advance(in, rng_) : ChaosState::Lattice::Due{},
                   .pendulum_due = pendulum ? pendulum->advance(in) : ChaosState::Pendulum::Due{}};
        pending_slots_ |= static_cast<std::uint16_t>(1u << i);
        return;
    }
    write_taps(i, state.chaos->step(in, rng_), tail);
}

void Engine::run_pending_chaos() {
    if (pending_count_ == 0) return;
    std::array<ChaosState::Lattice*, source_slots> fields{};
    std::array<ChaosState::Lattice::Due, source_slots> field_due{};
    std::array<ChaosState::Pendulum*, source_slots> pendulums{};
    std::array<ChaosState::Pendulum::Due, source_slots> pendulum_due{};
    std::size_t field_count = 0;
    std::size_t pendulum_count = 0;
    for (std::size_t n = 0; n < pending_count_; ++n) {
        const PendingChaos& waiting = pending_[n];
        if (waiting.field) {
            fields[field_count] = waiting.field;
            field_due[field_count++] = waiting.field_due;
        } else {
            pendulums[pendulum_count] = waiting.pendulum;
            pendulum_due[pendulum_count++] = waiting.pendulum_due;
        }
    }
    // A lone field or pendulum steps on its own: lanes would only add the cost of laying it out.
    if (field_count == 1) {
        for (int k = 0; k < field_due[0].steps; ++k)
            fields[0]->simulate(field_due[0].damp);
    } else if (field_count > 1) {
        lanes_.simulate(std::span(fields).first(field_count),
                        std::span(field_due).first(field_count));
    }
    if (pendulum_count == 1)
        pendulums[0]->integrate(pendulum_due[0]);
    else if (pendulum_count > 1)
        integrate_pendulums(std::span(pendulums).first(pendulum_count),
                            std::span(pendulum_due).first(pendulum_count));
    for (std::size_t n = 0; n < pending_count_; ++n) {
        const PendingChaos& waiting = pending_[n];
        write_taps(waiting.slot,
                   waiting.field ? waiting.field->read(waiting.input)
                                 : waiting.pendulum->finish(waiting.input, waiting.pendulum_due),
                   waiting.tail);
    }
    pending_count_ = 0;
    pending_slots_ = 0;
}

void Engine::write_taps(std::size_t i, const Taps& raw, const TapTail& tail) {
    const Source& source = patch_.sources[i];
    SourceState& state = sources_[i];
    const auto out = std::span(taps_).subspan(i * taps_per_source, taps_per_source);
    for (std::size_t j = 0; j < taps_per_source; ++j) {
        const float y = clamp(raw[j] + tail.d, -1.0f, 1.0f);
        const float u = source.unipolar ? (y + 1.0f) * 0.5f : y;
        float v = u * tail.depth + tail.offset;
        // A memory that is not finite would keep every later value NaN: start afresh from it.
        const float before = state.smoothed[j];
        if (state.primed && std::isfinite(before)) v = before + (v - before) * tail.k;
        if (std::fabs(v) < zero_below) v = 0.0f;
        state.smoothed[j] = v;
        out[j] = v;
    }
    state.primed = true;

    // Bit reduction onto 2^bits levels over [lo, 1]; the smoothing memory keeps the values
    // before it.
    if (source.bits >= 1 && source.bits <= 23) {
        const auto steps = static_cast<float>((1u << source.bits) - 1u);
        const float lo = source.unipolar ? 0.0f : -1.0f;
        for (float& v : out)
            v = round_half_away((v - lo) / (1.0f - lo) * steps) / steps * (1.0f - lo) + lo;
    }
}

} // namespace zentrel
