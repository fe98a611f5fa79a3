// Wander: one shared and four per-tap random walks, each leaking towards 0 and kept in bounds;
// the taps follow a mix of the shared walk and their own.
#include "chaos_common.hpp"
#include "zentrel/chaos.hpp"

namespace zentrel {

namespace {

// Pulls a walker back once when it strays beyond 0.8 and keeps it in [-1, 1].
float pull_back(float v) {
    if (std::fabs(v) > 0.8f) v *= 0.9f;
    return clamp(v, -1.0f, 1.0f);
}

} // namespace

Taps ChaosState::Wander::step(const ChaosInput& in, Rng& rng) {
    clock += chaos::forward_rate(in.rate) * in.dt;
    chaos::run_events(clock, [&] {
        const float size = 0.45f * in.a + 0.05f;
        const float keep = 1.0f - 0.3f * in.b;
        shared = pull_back((shared + rng.bipolar() * size) * keep);
        for (float& w : walkers)
            w = pull_back((w + rng.bipolar() * size) * keep);
    });

    const float q = maths::exp(-4.0f * in.dt * max(in.rate, 0.05f));
    for (std::size_t j = 0; j < out.size(); ++j)
        out[j] += (1.0f - q) * ((1.0f - in.spread) * shared + in.spread * walkers[j] - out[j]);
    return out;
}

} // namespace zentrel
