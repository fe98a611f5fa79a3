// Pendulums integrated side by side: their angles and speeds in vectors, one lane per pendulum.
#include "zentrel/pendulum_lanes.hpp"

#include "pendulum_motion.hpp"

#include <algorithm>

// Vectors of four or eight doubles are passed only between functions inlined into code built for
// AVX2 or AVX-512.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace zentrel {

namespace {

using Pendulum = ChaosState::Pendulum;

// The sub-steps of up to one vector's worth of pendulums (V holds one lane each).
template <class V>
[[gnu::always_inline]] inline void integrate_lanes(Pendulum* const* pendulums,
                                                   const Pendulum::Due* due, std::size_t count) {
    // Lanes at or past count keep zero state and zero owed steps, so they never take a step and
    // are never written back.
    chaos::PendulumMotion<V> s{};
    V dh{};
    V tilt{};
    V owed{};
    int most = 0;
    for (std::size_t j = 0; j < count; ++j) {
        s.theta1[j] = pendulums[j]->theta1;
        s.theta2[j] = pendulums[j]->theta2;
        s.omega1[j] = pendulums[j]->omega1;
        s.omega2[j] = pendulums[j]->omega2;
        dh[j] = due[j].dh;
        tilt[j] = due[j].tilt;
        owed[j] = static_cast<double>(due[j].steps);
        most = std::max(most, due[j].steps);
    }
    // Each lane keeps its own step count. The loop runs to the largest count, and a lane takes the
    // new state only while i is below its count. With counts 3 and 5, the first lane freezes after
    // three sub-steps while the second runs all five, so each pendulum gets exactly its own
    // sub-steps.
    for (int i = 0; i < most; ++i) {
        const chaos::PendulumMotion<V> next = chaos::runge_kutta(s, dh, tilt);
        // owed is held as doubles so that this comparison yields a lane mask of V's kind for the
        // selects below.
        const auto active = static_cast<double>(i) < owed;
        s.theta1 = active ? next.theta1 : s.theta1;
        s.theta2 = active ? next.theta2 : s.theta2;
        s.omega1 = active ? next.omega1 : s.omega1;
        s.omega2 = active ? next.omega2 : s.omega2;
    }
    for (std::size_t j = 0; j < count; ++j) {
        pendulums[j]->theta1 = s.theta1[j];
        pendulums[j]->theta2 = s.theta2[j];
        pendulums[j]->omega1 = s.omega1[j];
        pendulums[j]->omega2 = s.omega2[j];
    }
}

template <class V>
[[gnu::always_inline]] inline void integrate_all(std::span<Pendulum* const> pendulums,
                                                 std::span<const Pendulum::Due> due) {
    // w is the number of lanes in V. With w = 4 and 10 pendulums, the chunks hold 4, 4 and 2.
    constexpr std::size_t w = sizeof(V) / sizeof(double);
    // due is read at the same offsets as pendulums, so it must be at least as long.
    for (std::size_t c = 0; c < pendulums.size(); c += w)
        integrate_lanes<V>(pendulums.data() + c, due.data() + c, std::min(w, pendulums.size() - c));
}

void integrate_sse2(std::span<Pendulum* const> pendulums, std::span<const Pendulum::Due> due) {
    integrate_all<maths::Doubles2>(pendulums, due);
}

// The target attribute lets this function, together with the always_inline code pulled into it,
// use AVX2 instructions without the rest of the file needing them.
[[gnu::target("avx2")]] void integrate_avx2(std::span<Pendulum* const> pendulums,
                                            std::span<const Pendulum::Due> due) {
    integrate_all<maths::Doubles4>(pendulums, due);
}

[[gnu::target("avx512f")]] void integrate_avx512(std::span<Pendulum* const> pendulums,
                                                 std::span<const Pendulum::Due> due) {
    integrate_all<maths::Doubles8>(pendulums, due);
}

} // namespace

void integrate_pendulums(std::span<Pendulum* const> pendulums, std::span<const Pendulum::Due> due,
                         LaneIsa isa) {
    // Any value other than Avx512 or Sse2 takes the AVX2 path. Nothing here checks whether the CPU
    // supports the chosen set.
    if (isa == LaneIsa::Avx512)
        integrate_avx512(pendulums, due);
    else if (isa != LaneIsa::Sse2)
        integrate_avx2(pendulums, due);
    else
        integrate_sse2(pendulums, due);
}

} // namespace zentrel
