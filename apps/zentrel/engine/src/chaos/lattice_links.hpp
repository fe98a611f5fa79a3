#pragma once

#include "zentrel/hex_lattice.hpp"
#include "zentrel/numeric.hpp"

#include <array>
#include <cstdint>

// The neighbour lists and the height rule shared by every form of the lattice step.
namespace zentrel::chaos {

// Each point's existing neighbours in slot order, and how many there are (as the divisor of the
// neighbour pull): the lattice's neighbour slots without the missing ones, worked out by the
// compiler so that a simulation step walks no empty slots.
struct Links {
    std::array<std::uint16_t, 6> to;
    std::uint32_t count;
    float divisor;
};

inline constexpr std::array<Links, hex_points> links = [] {
    std::array<Links, hex_points> all{};
    for (std::size_t i = 0; i < hex_points; ++i) {
        for (const std::int32_t n : hex_lattice.points[i].neighbours) {
            if (n >= 0) all[i].to[all[i].count++] = static_cast<std::uint16_t>(n);
        }
        all[i].divisor = static_cast<float>(max(all[i].count, 1u));
    }
    return all;
}();

// The new height of a point: its own motion, damped, plus the pull of its neighbours.
inline float next_height(float height, float before, float gaps, float divisor, float damp) {
    return height + (height - before) * damp + gaps / divisor * 0.9f;
}

} // namespace zentrel::chaos
