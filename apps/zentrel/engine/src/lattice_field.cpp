// The rain and wave fields: a damped wave equation on the hexagonal lattice. Rain drops dents at
// random points, wave lifts a band along one edge; four probe points read the surface.
#include "chaos_common.hpp"
#include "zentrel/chaos.hpp"

#include <limits>

namespace zentrel {

namespace {

using chaos::probe_cx;
using chaos::probe_cy;

constexpr int max_steps_per_tick = 6;
constexpr float steps_per_second_per_hz = 40.0f;

std::uint32_t neighbour_count(const HexPoint& point) {
    std::uint32_t k = 0;
    for (const std::int32_t n : point.neighbours)
        k += n >= 0 ? 1u : 0u;
    return k;
}

// The lattice point nearest (x, y); the earlier point wins a tie, and NaN distances never win.
std::uint32_t nearest_point(float x, float y) {
    std::uint32_t best = 0;
    float best_distance = std::numeric_limits<float>::infinity();
    for (std::uint32_t i = 0; i < hex_points; ++i) {
        const float dx = x - hex_lattice.points[i].x;
        const float dy = y - hex_lattice.points[i].y;
        const float d = dx * dx + dy * dy;
        if (d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

} // namespace

void ChaosState::Lattice::restart() {
    heights = {};
    fraction = 0.0f;
    clock = 0.0f;
}

// One rain drop: a dent at a random point and a shallower one around it.
void ChaosState::Lattice::drop(Rng& rng) {
    const float u = rng.unit();
    const std::uint32_t i =
        saturating_cast<std::uint32_t>(std::floor(u * static_cast<float>(hex_points))) % hex_points;
    const auto now_heights = current();
    const auto before = previous();
    now_heights[i] -= 1.2f;
    before[i] -= 0.6f;
    for (const std::int32_t n : hex_lattice.points[i].neighbours) {
        if (n < 0) continue;
        now_heights[static_cast<std::size_t>(n)] -= 0.6f;
        before[static_cast<std::size_t>(n)] -= 0.3f;
    }
}

// One wave push: lifts the band of points nearest the edge the direction 2πb comes from.
void ChaosState::Lattice::push_wave(float b) {
    const float angle = chaos::two_pi * b;
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    const auto projection = [&](const HexPoint& p) { return p.x * dx + p.y * dy; };
    float lowest = std::numeric_limits<float>::infinity();
    for (const HexPoint& p : hex_lattice.points)
        lowest = min(lowest, projection(p));
    const auto now_heights = current();
    const auto before = previous();
    for (std::size_t i = 0; i < hex_points; ++i) {
        if (projection(hex_lattice.points[i]) - lowest < 0.45f) {
            now_heights[i] += 0.8f;
            before[i] += 0.5f;
        }
    }
}

// One simulation step: each point follows its own motion (damped) and the mean of its
// neighbours; the surface's mean height is then taken out so that it never drifts away.
void ChaosState::Lattice::simulate(float damp) {
    const auto now_heights = current();
    const auto before = previous();
    double sum = 0.0;
    for (std::size_t i = 0; i < hex_points; ++i) {
        const HexPoint& point = hex_lattice.points[i];
        const std::uint32_t k = neighbour_count(point);
        float gaps = 0.0f;
        for (const std::int32_t n : point.neighbours) {
            if (n >= 0) gaps += now_heights[static_cast<std::size_t>(n)] - now_heights[i];
        }
        const float pull = gaps / static_cast<float>(max(k, 1u)) * 0.9f;
        scratch[i] = now_heights[i] + (now_heights[i] - before[i]) * damp + pull;
        sum += static_cast<double>(scratch[i]);
    }
    const auto mean = static_cast<float>(sum / static_cast<double>(hex_points));
    // The previous heights are no longer needed: the new ones take their place.
    for (std::size_t i = 0; i < hex_points; ++i)
        before[i] = scratch[i] - mean;
    now ^= 1u;
}

void ChaosState::Lattice::place_probes(float spread) {
    probe_spread = spread;
    const float reach = 3.2f * spread;
    for (std::size_t k = 0; k < probes.size(); ++k)
        probes[k] = nearest_point(reach * probe_cx[k], reach * probe_cy[k]);
}

Taps ChaosState::Lattice::step(const ChaosInput& in, Rng& rng) {
    const float rate = chaos::forward_rate(in.rate);
    const float events_per_hz = wave ? 0.25f : 1.5f * in.b + 0.1f;
    clock += events_per_hz * rate * in.dt;
    chaos::run_events(clock, [&] {
        if (wave)
            push_wave(in.b);
        else
            drop(rng);
    });

    const float due = fraction + rate * steps_per_second_per_hz * in.dt;
    const auto whole = saturating_cast<std::uint32_t>(std::floor(due));
    int steps = max_steps_per_tick;
    if (whole <= static_cast<std::uint32_t>(max_steps_per_tick)) {
        fraction = due - static_cast<float>(whole);
        steps = static_cast<int>(whole);
    } else {
        fraction = 0.0f; // the surplus is dropped
    }
    const float damp = 1.0f - ((1.0f - in.a) * 0.06f + 0.003f);
    for (int i = 0; i < steps; ++i)
        simulate(damp);

    if (in.spread != probe_spread) place_probes(in.spread);
    return sample_lattice(probes, current(), previous(), fraction, wave ? 7.0f : 3.0f);
}

} // namespace zentrel
