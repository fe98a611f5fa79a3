#pragma once

#include "zentrel/chaos.hpp"

#include <cstdint>
#include <variant>

namespace zentrel::testing {

// The inputs of one 1 ms tick.
inline ChaosInput tick(float rate, float a, float b, float spread = 1.0f, float phase = 0.0f) {
    return ChaosInput{.dt = 0.001f, .rate = rate, .a = a, .b = b, .spread = spread, .phase = phase};
}

// The engine generator's state after `draws` draws from `state`.
inline std::uint32_t after_draws(std::uint32_t state, int draws) {
    Rng rng{state};
    for (int i = 0; i < draws; ++i)
        rng.next();
    return rng.state;
}

template <class Variant>
Variant& as(ChaosState& state) {
    return std::get<Variant>(state.value);
}

} // namespace zentrel::testing
