#pragma once

#include "zentrel/numeric.hpp"

#include <array>
#include <cmath>
#include <numbers>

// Constants and helpers shared by the chaos systems.
namespace zentrel::chaos {

inline constexpr float two_pi = 2.0f * std::numbers::pi_v<float>;

// The four probe directions (cos, sin) of 0.4 + k x pi / 2, as single-precision values. They are
// written out so that every platform reads the same points whatever its maths library.
inline constexpr std::array<float, 4> probe_cx{0.92106098f, -0.38941836f, -0.92106092f,
                                               0.38941845f};
inline constexpr std::array<float, 4> probe_cy{0.38941833f, 0.92106098f, -0.38941851f,
                                               -0.92106098f};

// A rate that counts only forwards: negative and NaN rates count as 0.
inline float forward_rate(float rate) {
    return max(rate, 0.0f);
}

// The most events an event clock may handle in one step. The surplus is dropped, so that an
// extreme rate costs a bounded amount of work: once an f32 clock passes 2^24, taking 1 away no
// longer changes it and the loop would never end.
inline constexpr int max_events_per_step = 64;

// Runs `event` once for every whole unit on `clock`, at most `max_events_per_step` times, and
// leaves the fraction. A clock that is not finite, or that still holds whole units after the
// cap, restarts at 0. (Taking the whole units away at once gives the bits of taking 1 away once
// per event: below the cap's end the clock lies under 2^24, where each of those is exact.)
template <class Event>
void run_events(float& clock, Event&& event) {
    if (!std::isfinite(clock)) clock = 0.0f;
    if (!(clock >= 1.0f)) return;
    int events = max_events_per_step;
    if (clock < static_cast<float>(max_events_per_step + 1)) {
        events = static_cast<int>(clock);
        clock -= static_cast<float>(events);
    } else {
        clock = 0.0f;
    }
    for (int handled = 0; handled < events; ++handled)
        event();
}

} // namespace zentrel::chaos
