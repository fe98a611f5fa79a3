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

// A row of the lattice, points [first, end). In every row but the outermost two, the points
// between the row's ends have all six neighbours at the same index offsets, so a simulation step
// can work through them with fixed offsets (which the compiler turns into vector code).
struct Row {
    std::uint32_t first;
    std::uint32_t end;
    bool inner;
    std::array<std::int32_t, 6> offsets;
};

inline constexpr std::array<Row, 19> rows = [] {
    std::array<Row, 19> all{};
    std::uint32_t first = 0;
    for (int r = -9; r <= 9; ++r) {
        Row& row = all[static_cast<std::size_t>(r + 9)];
        row.first = first;
        row.end = first + static_cast<std::uint32_t>(19 - (r < 0 ? -r : r));
        row.inner = r != -9 && r != 9;
        for (std::uint32_t i = first + 1; row.inner && i + 1 < row.end; ++i) {
            for (std::size_t slot = 0; slot < 6; ++slot) {
                const std::int32_t offset =
                    hex_lattice.points[i].neighbours[slot] - static_cast<std::int32_t>(i);
                if (i == first + 1) row.offsets[slot] = offset;
                if (hex_lattice.points[i].neighbours[slot] < 0 || row.offsets[slot] != offset)
                    throw "inner points of a row must share their neighbour offsets";
            }
        }
        first = row.end;
    }
    return all;
}();

// The new height of a point: its own motion, damped, plus the pull of its neighbours; for one
// field (float) or several side by side (vectors of floats, one lane per field). Vectors are
// passed only between functions inlined into code built for their instruction set.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
template <class T>
[[gnu::always_inline]] inline T next_height(T height, T before, T gaps, float divisor, T damp) {
    return height + (height - before) * damp + gaps / divisor * 0.9f;
}
#pragma GCC diagnostic pop

} // namespace zentrel::chaos
