#pragma once

#include "zentrel/maths.hpp"

// The motion of the double pendulum, for one pendulum (double) or several side by side (vectors
// of doubles, one lane per pendulum): the same operations in the same order either way.
namespace zentrel::chaos {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// θ1, θ2, ω1, ω2 and their time derivatives.
template <class T>
struct PendulumMotion {
    T theta1;
    T theta2;
    T omega1;
    T omega2;
};

template <class T>
[[gnu::always_inline]] inline PendulumMotion<T> derivative(const PendulumMotion<T>& s, T tilt) {
    const T phi1 = s.theta1 - tilt;
    const T phi2 = s.theta2 - tilt;
    const T delta = phi1 - phi2;
    const T d = 3.0 - maths::cos(2.0 * delta);
    const auto [sin_delta, cos_delta] = maths::sin_cos(delta);
    const auto [sin_phi1, cos_phi1] = maths::sin_cos(phi1);
    const T w1 = s.omega1 * s.omega1;
    const T w2 = s.omega2 * s.omega2;
    const T domega1 = (-29.43 * sin_phi1 - 9.81 * maths::sin(phi1 - 2.0 * phi2) -
                       2.0 * sin_delta * (w2 + w1 * cos_delta)) /
                      d;
    const T domega2 = 2.0 * sin_delta * (2.0 * w1 + 19.62 * cos_phi1 + w2 * cos_delta) / d;
    return {s.omega1, s.omega2, domega1, domega2};
}

// s + h x k, component by component.
template <class T>
[[gnu::always_inline]] inline PendulumMotion<T> advance(const PendulumMotion<T>& s, T h,
                                                        const PendulumMotion<T>& k) {
    return {s.theta1 + h * k.theta1, s.theta2 + h * k.theta2, s.omega1 + h * k.omega1,
            s.omega2 + h * k.omega2};
}

template <class T>
[[gnu::always_inline]] inline PendulumMotion<T> runge_kutta(const PendulumMotion<T>& s, T h,
                                                            T tilt) {
    const PendulumMotion<T> k1 = derivative(s, tilt);
    const PendulumMotion<T> k2 = derivative(advance(s, h / 2.0, k1), tilt);
    const PendulumMotion<T> k3 = derivative(advance(s, h / 2.0, k2), tilt);
    const PendulumMotion<T> k4 = derivative(advance(s, h, k3), tilt);
    const T w = h / 6.0;
    return {s.theta1 + w * (k1.theta1 + 2.0 * k2.theta1 + 2.0 * k3.theta1 + k4.theta1),
            s.theta2 + w * (k1.theta2 + 2.0 * k2.theta2 + 2.0 * k3.theta2 + k4.theta2),
            s.omega1 + w * (k1.omega1 + 2.0 * k2.omega1 + 2.0 * k3.omega1 + k4.omega1),
            s.omega2 + w * (k1.omega2 + 2.0 * k2.omega2 + 2.0 * k3.omega2 + k4.omega2)};
}

#pragma GCC diagnostic pop

} // namespace zentrel::chaos
