// A double pendulum (unit masses, unit arms, gravity 9.81 turned by b) integrated in double
// precision with classic Runge-Kutta; a steers the energy it settles at.
#include "chaos_common.hpp"
#include "zentrel/chaos.hpp"

namespace zentrel {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double two_pi = 2.0 * std::numbers::pi;
constexpr double max_step = 0.004;
constexpr int max_substeps = 16;
constexpr double max_speed = 60.0;

// θ1, θ2, ω1, ω2 and their time derivatives.
struct PendulumState {
    double theta1;
    double theta2;
    double omega1;
    double omega2;
};

PendulumState derivative(const PendulumState& s, double tilt) {
    const double phi1 = s.theta1 - tilt;
    const double phi2 = s.theta2 - tilt;
    const double delta = phi1 - phi2;
    const double d = 3.0 - maths::cos(2.0 * delta);
    const double sin_delta = maths::sin(delta);
    const double cos_delta = maths::cos(delta);
    const double w1 = s.omega1 * s.omega1;
    const double w2 = s.omega2 * s.omega2;
    const double domega1 = (-29.43 * maths::sin(phi1) - 9.81 * maths::sin(phi1 - 2.0 * phi2) -
                            2.0 * sin_delta * (w2 + w1 * cos_delta)) /
                           d;
    const double domega2 =
        2.0 * sin_delta * (2.0 * w1 + 19.62 * maths::cos(phi1) + w2 * cos_delta) / d;
    return {s.omega1, s.omega2, domega1, domega2};
}

// s + h x k, component by component.
PendulumState advance(const PendulumState& s, double h, const PendulumState& k) {
    return {s.theta1 + h * k.theta1, s.theta2 + h * k.theta2, s.omega1 + h * k.omega1,
            s.omega2 + h * k.omega2};
}

PendulumState runge_kutta(const PendulumState& s, double h, double tilt) {
    const PendulumState k1 = derivative(s, tilt);
    const PendulumState k2 = derivative(advance(s, h / 2.0, k1), tilt);
    const PendulumState k3 = derivative(advance(s, h / 2.0, k2), tilt);
    const PendulumState k4 = derivative(advance(s, h, k3), tilt);
    const double w = h / 6.0;
    return {s.theta1 + w * (k1.theta1 + 2.0 * k2.theta1 + 2.0 * k3.theta1 + k4.theta1),
            s.theta2 + w * (k1.theta2 + 2.0 * k2.theta2 + 2.0 * k3.theta2 + k4.theta2),
            s.omega1 + w * (k1.omega1 + 2.0 * k2.omega1 + 2.0 * k3.omega1 + k4.omega1),
            s.omega2 + w * (k1.omega2 + 2.0 * k2.omega2 + 2.0 * k3.omega2 + k4.omega2)};
}

// An arm's angle as a value in [-1, 1): the angle moved by half a turn into [0, 2π), less π.
double arm(double theta) {
    double wrapped = maths::fmod(theta + pi, two_pi);
    if (wrapped < 0.0) wrapped += two_pi;
    return (wrapped - pi) / pi;
}

} // namespace

Taps ChaosState::Pendulum::step(const ChaosInput& in) {
    const auto rate = static_cast<double>(chaos::forward_rate(in.rate));
    const auto dt = static_cast<double>(in.dt);
    const double h = rate * dt * 4.0;
    const int n = clamp(saturating_cast<int>(std::ceil(h / max_step)), 1, max_substeps);
    const double dh = h / n;
    const double tilt = (static_cast<double>(in.b) - 0.5) * pi;

    PendulumState s{theta1, theta2, omega1, omega2};
    for (int i = 0; i < n; ++i)
        s = runge_kutta(s, dh, tilt);

    // Steer the smoothed energy towards the level a asks for.
    const double q = maths::pow(0.9992, 48000.0 * dt);
    energy += (s.omega1 * s.omega1 + s.omega2 * s.omega2 - energy) * (1.0 - q);
    const double g = maths::pow(1.015, 6000.0 * dt);
    const double target = 13.7 * static_cast<double>(in.a) + 0.3;
    const double c = clamp(maths::pow(target / max(energy, 0.000001), 0.6 * h), 1.0 / g, g);
    s.omega1 = clamp(s.omega1 * c, -max_speed, max_speed);
    s.omega2 = clamp(s.omega2 * c, -max_speed, max_speed);

    if (!std::isfinite(s.theta1) || !std::isfinite(s.theta2) || !std::isfinite(s.omega1) ||
        !std::isfinite(s.omega2)) {
        *this = Pendulum{};
        return {};
    }
    theta1 = s.theta1;
    theta2 = s.theta2;
    omega1 = s.omega1;
    omega2 = s.omega2;
    return {static_cast<float>(0.5 * (maths::sin(theta1) + maths::sin(theta2))),
            static_cast<float>(-0.5 * (maths::cos(theta1) + maths::cos(theta2))),
            static_cast<float>(arm(theta1)), static_cast<float>(arm(theta2))};
}

} // namespace zentrel
