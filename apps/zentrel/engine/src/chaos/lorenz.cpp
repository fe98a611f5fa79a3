// The Lorenz system in double precision, integrated with explicit Euler sub-steps.
#include "chaos_common.hpp"
#include "zentrel/chaos.hpp"

namespace zentrel {

namespace {

constexpr double sigma = 10.0;
constexpr double max_step = 0.002;
constexpr int max_substeps = 32;
constexpr double runaway = 10000.0;

float tap(double v) {
    return static_cast<float>(clamp(v, -1.0, 1.0));
}

} // namespace

Taps ChaosState::Lorenz::step(const ChaosInput& in) {
    const double rho = 14.0 + 26.0 * static_cast<double>(in.a);
    const double beta = 1.2 + 3.0 * static_cast<double>(in.b);
    const double h =
        2.0 * static_cast<double>(in.dt) * static_cast<double>(chaos::forward_rate(in.rate));
    const int n = clamp(saturating_cast<int>(std::ceil(h / max_step)), 1, max_substeps);
    const double dh = h / n;

    double dx = 0.0;
    double dy = 0.0;
    double dz = 0.0;
    for (int i = 0; i < n; ++i) {
        dx = sigma * (y - x);
        dy = x * (rho - z) - y;
        dz = x * y - beta * z;
        x += dh * dx;
        y += dh * dy;
        z += dh * dz;
    }
    const double speed_now = std::sqrt(dx * dx + dy * dy + dz * dz);

    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || std::fabs(x) > runaway)
        x = y = z = 1.0;
    speed += 0.05 * (speed_now - speed);
    // A run-away step can make the speed infinite or NaN; it would then stay so for good.
    if (!std::isfinite(speed)) speed = 0.0;

    return {tap(x / 20.0), tap(y / 27.0), tap((z - rho) / max(rho, 1.0)), tap(speed / 120.0 - 1.0)};
}

} // namespace zentrel
