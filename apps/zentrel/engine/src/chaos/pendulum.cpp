// A double pendulum (unit masses, unit arms, gravity 9.81 turned by b) integrated in double
// precision with classic Runge-Kutta; a steers the energy it settles at.
#include "chaos_common.hpp"
#include "pendulum_motion.hpp"
#include "zentrel/chaos.hpp"

namespace zentrel {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double two_pi = 2.0 * std::numbers::pi;
constexpr double max_step = 0.004;
constexpr int max_substeps = 16;
constexpr double max_speed = 60.0;

// An arm's angle as a value in [-1, 1): the angle moved by half a turn into [0, 2π), less π.
double arm(double theta) {
    double wrapped = maths::fmod(theta + pi, two_pi);
    if (wrapped < 0.0) wrapped += two_pi;
    return (wrapped - pi) / pi;
}

} // namespace

ChaosState::Pendulum::Due ChaosState::Pendulum::advance(const ChaosInput& in) const {
    const auto rate = static_cast<double>(chaos::forward_rate(in.rate));
    const auto dt = static_cast<double>(in.dt);
    const double h = rate * dt * 4.0;
    const int n = clamp(saturating_cast<int>(std::ceil(h / max_step)), 1, max_substeps);
    return {.steps = n, .dh = h / n, .tilt = (static_cast<double>(in.b) - 0.5) * pi, .h = h};
}

void ChaosState::Pendulum::integrate(const Due& due) {
    chaos::PendulumMotion<double> s{theta1, theta2, omega1, omega2};
    for (int i = 0; i < due.steps; ++i)
        s = chaos::runge_kutta(s, due.dh, due.tilt);
    theta1 = s.theta1;
    theta2 = s.theta2;
    omega1 = s.omega1;
    omega2 = s.omega2;
}

Taps ChaosState::Pendulum::finish(const ChaosInput& in, const Due& due) {
    // Steer the smoothed energy towards the level a asks for.
    const auto dt = static_cast<double>(in.dt);
    const double q = maths::pow(0.9992, 48000.0 * dt);
    energy += (omega1 * omega1 + omega2 * omega2 - energy) * (1.0 - q);
    const double g = maths::pow(1.015, 6000.0 * dt);
    const double target = 13.7 * static_cast<double>(in.a) + 0.3;
    const double c = clamp(maths::pow(target / max(energy, 0.000001), 0.6 * due.h), 1.0 / g, g);
    omega1 = clamp(omega1 * c, -max_speed, max_speed);
    omega2 = clamp(omega2 * c, -max_speed, max_speed);

    if (!std::isfinite(theta1) || !std::isfinite(theta2) || !std::isfinite(omega1) ||
        !std::isfinite(omega2)) {
        *this = Pendulum{};
        return {};
    }
    return {static_cast<float>(0.5 * (maths::sin(theta1) + maths::sin(theta2))),
            static_cast<float>(-0.5 * (maths::cos(theta1) + maths::cos(theta2))),
            static_cast<float>(arm(theta1)), static_cast<float>(arm(theta2))};
}

Taps ChaosState::Pendulum::step(const ChaosInput& in) {
    const Due due = advance(in);
    integrate(due);
    return finish(in, due);
}

} // namespace zentrel
