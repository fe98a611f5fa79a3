// The cells field: a swarm of particles drifting through a disc; each tap reads how close the
// nearest particle is to its probe point.
#include "chaos_common.hpp"
#include "zentrel/chaos.hpp"
#include "zentrel/value_noise.hpp"

#include <limits>

namespace zentrel {

namespace {

using chaos::probe_cx;
using chaos::probe_cy;
using chaos::two_pi;

constexpr float disc_radius_squared = 17.639997f; // 4.2^2 in single precision
constexpr float reentry_radius = 4.1f;

} // namespace

// Places all particles afresh from the state's own generator, particle 0 first.
void ChaosState::Cells::scatter() {
    for (std::size_t i = 0; i < max_particles; ++i) {
        const float d1 = rng.bipolar();
        const float d2 = rng.bipolar();
        const float d3 = rng.bipolar();
        const float angle = (d1 + 1.0f) * 0.5f * two_pi;
        const float radius = std::sqrt((d2 + 1.0f) * 0.5f) * 3.4f;
        heading[i] = (d3 + 1.0f) * 0.5f * two_pi;
        x[i] = maths::cos(angle) * radius;
        y[i] = maths::sin(angle) * radius;
    }
}

Taps ChaosState::Cells::step(const ChaosInput& in) {
    const float rate = chaos::forward_rate(in.rate);
    // 3 particles at a = 1 up to 16 at a = 0; bounded, so that no a can index past the swarm.
    const auto wanted = clamp<std::uint32_t>(
        saturating_cast<std::uint32_t>(round_half_away((1.0f - in.a) * 13.0f)) + 3u, 3u,
        max_particles);
    if (wanted != count) {
        count = wanted;
        scatter();
    }

    t += in.dt * rate;
    // A remainder, not one subtraction: a huge step would otherwise leave t beyond the wrap.
    if (t > 10000.0f) t = maths::fmod(t, 10000.0f);
    const float g = t * 0.05f * two_pi;
    const float vd = 1.5f * rate * in.b;
    const float vo = ((1.0f - in.b) * 0.6f + 0.1f) * rate;

    for (std::uint32_t i = 0; i < count; ++i) {
        const auto fi = static_cast<float>(i);
        heading[i] += value_noise_3d(2.71f * fi + 0.3f, 4.2f, t + fi) * 24.0f * rate * in.dt;
        const float alpha = 0.6f * heading[i] + g;
        x[i] += (maths::cos(alpha) * vd + maths::cos(heading[i]) * vo) * in.dt;
        y[i] += (maths::sin(alpha) * vd + maths::sin(heading[i]) * vo) * in.dt;
        if (x[i] * x[i] + y[i] * y[i] > disc_radius_squared) {
            // Re-enter on the opposite side of the disc.
            const float beta = maths::atan2(y[i], x[i]) + std::numbers::pi_v<float>;
            x[i] = reentry_radius * maths::cos(beta);
            y[i] = reentry_radius * maths::sin(beta);
        }
    }

    const float reach = 3.2f * in.spread;
    const float scale = 1.05f * std::sqrt(41.0f / static_cast<float>(count));
    Taps taps{};
    for (std::size_t k = 0; k < taps.size(); ++k) {
        const float px = reach * probe_cx[k];
        const float py = reach * probe_cy[k];
        float nearest = std::numeric_limits<float>::max();
        for (std::uint32_t i = 0; i < count; ++i) {
            const float dx = px - x[i];
            const float dy = py - y[i];
            nearest = min(nearest, dx * dx + dy * dy); // a NaN distance is ignored
        }
        taps[k] = clamp(1.0f - 2.0f * std::sqrt(nearest) / scale, -1.0f, 1.0f);
    }
    return taps;
}

} // namespace zentrel
