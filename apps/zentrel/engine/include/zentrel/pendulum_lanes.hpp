#pragma once

#include "zentrel/chaos.hpp"
#include "zentrel/lanes.hpp"

#include <span>

namespace zentrel {

// Runs the Runge-Kutta sub-steps due[k] of pendulums[k], side by side in vector lanes (two
// pendulums at a time with SSE2, four with AVX2). Each lane does exactly what a pendulum's own
// `integrate` does, so every pendulum ends with the same bits; a pendulum that owes fewer
// sub-steps is held still in those it does not take.
void integrate_pendulums(std::span<ChaosState::Pendulum* const> pendulums,
                         std::span<const ChaosState::Pendulum::Due> due,
                         LaneIsa isa = best_lane_isa());

} // namespace zentrel
