// The drift, flow and spin fields: two octaves of value noise read at four points around a base
// point. Drift moves through the noise in time, flow slides the field along a direction, spin
// turns the four points around the base point with the source's phase.
#include "chaos_common.hpp"
#include "zentrel/chaos.hpp"
#include "zentrel/value_noise.hpp"

namespace zentrel {

namespace {

using chaos::probe_cx;
using chaos::probe_cy;
using chaos::two_pi;

// One tap: clamp((coarse + weight x fine) / divisor x gain, -1, 1), with the coarse octave at
// (x, y, z) and the fine one at a stretched, shifted point.
float field_tap(float x, float y, float z, float weight, float divisor, float gain) {
    const float coarse = value_noise_3d(x, y, z);
    const float fine = value_noise_3d(2.03f * x + 7.1f, 2.03f * y + 3.7f, 1.7f * z + 11.3f);
    return clamp((coarse + weight * fine) / divisor * gain, -1.0f, 1.0f);
}

// Scale of the field (a) and radius of the probe circle (spread) of drift and flow.
float field_scale(float a) {
    return 1.5f * a + 0.5f;
}
float probe_radius(float spread) {
    return 1.6f * (spread * spread) + 0.01f;
}

} // namespace

Taps ChaosState::Phases::step(const ChaosInput& in) {
    const float rate = chaos::forward_rate(in.rate);
    Taps taps{};
    if (kind == ChaosKind::Drift) {
        t += static_cast<double>(in.dt * rate * (2.7f * in.a + 0.3f));
        // A remainder, not one subtraction: a huge step would otherwise leave t beyond the wrap.
        if (t > 100000.0) t = maths::fmod(t, 100000.0);
        const float s = field_scale(in.a);
        const float r = probe_radius(in.spread);
        const float divisor = 1.0f + 0.4f * in.b;
        for (std::size_t k = 0; k < taps.size(); ++k)
            taps[k] = field_tap((p0 + r * probe_cx[k]) * s, (p1 + r * probe_cy[k]) * s,
                                static_cast<float>(t), in.b, divisor, 1.5f);
    } else if (kind == ChaosKind::Flow) {
        const float angle = two_pi * in.b;
        ox -= maths::cos(angle) * rate * in.dt;
        oy -= maths::sin(angle) * rate * in.dt;
        t += static_cast<double>(rate * 0.15f * in.dt);
        if (std::fabs(ox) > 10000.0f || std::fabs(oy) > 10000.0f) ox = oy = 0.0f;
        const float s = field_scale(in.a);
        const float r = probe_radius(in.spread);
        for (std::size_t k = 0; k < taps.size(); ++k)
            taps[k] = field_tap((p0 + r * probe_cx[k]) * s + ox, (p1 + r * probe_cy[k]) * s + oy,
                                static_cast<float>(t), 0.5f, 1.2f, 1.5f);
    } else { // spin
        t += static_cast<double>(in.dt * rate * in.b * 1.5f);
        const float rho = (6.0f * in.a + 2.0f) / two_pi;
        for (std::size_t k = 0; k < taps.size(); ++k) {
            const float theta = (in.phase + static_cast<float>(k) * in.spread * 0.25f) * two_pi;
            taps[k] = field_tap(maths::cos(theta) * rho + p0, maths::sin(theta) * rho + p1,
                                static_cast<float>(t), 0.5f, 1.2f, 2.2f);
        }
    }
    return taps;
}

} // namespace zentrel
