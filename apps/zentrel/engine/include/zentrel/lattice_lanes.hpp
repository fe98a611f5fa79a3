#pragma once

#include "zentrel/chaos.hpp"
#include "zentrel/lanes.hpp"

#include <array>
#include <cstddef>
#include <span>

namespace zentrel {

// Runs the simulation steps of several lattice fields side by side. Their heights are laid out
// point by point with one lane per field, so that every operation of a step (the neighbour pull,
// the double-precision sum of the mean, the new heights) works on several fields at once. Each
// lane does exactly what a field's own step does, in the same order, so every field ends with
// the same bits as if it had stepped alone; a field that owes fewer steps is held still in the
// steps it does not take.
class LatticeLanes {
public:
    static constexpr std::size_t max_lanes = 16;

    // Runs due[k].steps simulation steps with damping due[k].damp on fields[k], for up to
    // `max_lanes` fields.
    void simulate(std::span<ChaosState::Lattice* const> fields,
                  std::span<const ChaosState::Lattice::Due> due, LaneIsa isa = best_lane_isa());

private:
    using Heights = std::array<float, hex_points * max_lanes>;
    alignas(64) Heights now_{};
    alignas(64) Heights before_{};
};

} // namespace zentrel
