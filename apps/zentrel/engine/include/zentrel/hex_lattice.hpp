#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zentrel {

// A hexagon of axial radius 9: 271 points, ordered by row and then column.
inline constexpr std::size_t hex_points = 271;

struct HexPoint {
    // Neighbour indices in the fixed slot order (q+1, r), (q-1, r), (q, r+1), (q, r-1),
    // (q+1, r-1), (q-1, r+1); -1 where the neighbour lies outside the lattice.
    std::array<std::int32_t, 6> neighbours;
    float x;
    float y;
};

struct HexLattice {
    std::array<HexPoint, hex_points> points;
};

namespace detail {

// Candidate rows and columns of the construction; the hexagon test keeps those of axial radius 9.
inline constexpr int hex_extent = 13;

constexpr float abs_f32(float v) {
    return v < 0.0f ? -v : v;
}

constexpr HexLattice build_hex_lattice() {
    constexpr float limit = 32.19788f;
    constexpr std::array<std::array<int, 2>, 6> offsets{
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, -1}, {-1, 1}}}; // (dq, dr) in slot order
    constexpr auto cell = [](int v) { return static_cast<std::size_t>(v + hex_extent); };

    HexLattice lattice{};
    // Index of the kept point at axial (q, r), -1 for none; needed only while building.
    std::array<std::array<std::int32_t, 2 * hex_extent + 1>, 2 * hex_extent + 1> index_at{};
    for (auto& row : index_at)
        row.fill(-1);

    std::int32_t count = 0;
    for (int r = -hex_extent; r <= hex_extent; ++r) {
        for (int q = -hex_extent; q <= hex_extent; ++q) {
            const float Y = static_cast<float>(r) * 3.2250001f;
            const float X =
                (static_cast<float>(q) * 1.7320508f + static_cast<float>(r) * 0.8660254f) * 2.15f;
            if (!(abs_f32(Y) <= limit && abs_f32(X) * 0.866f + abs_f32(Y) * 0.5f <= limit))
                continue;
            // A point beyond the 271 is out of range: a compile-time error.
            lattice.points.at(static_cast<std::size_t>(count)) = {
                {-1, -1, -1, -1, -1, -1}, X / 8.6f, Y / 8.6f};
            index_at[cell(r)][cell(q)] = count++;
        }
    }
    if (count != static_cast<std::int32_t>(hex_points)) throw "the hexagon must hold 271 points";

    for (int r = -hex_extent; r <= hex_extent; ++r) {
        for (int q = -hex_extent; q <= hex_extent; ++q) {
            const std::int32_t index = index_at[cell(r)][cell(q)];
            if (index < 0) continue;
            for (std::size_t slot = 0; slot < offsets.size(); ++slot) {
                const int nq = q + offsets[slot][0];
                const int nr = r + offsets[slot][1];
                if (nq < -hex_extent || nq > hex_extent || nr < -hex_extent || nr > hex_extent)
                    continue;
                lattice.points[static_cast<std::size_t>(index)].neighbours[slot] =
                    index_at[cell(nr)][cell(nq)];
            }
        }
    }
    return lattice;
}

} // namespace detail

// The one lattice of the process, computed by the compiler: it is complete before any code runs,
// so nothing builds it, locks for it or waits for it at run time (least of all the audio thread).
inline constexpr HexLattice hex_lattice = detail::build_hex_lattice();

// For each of the four point indices: tanh((previous + (current - previous) x fraction) x gain).
std::array<float, 4> sample_lattice(const std::array<std::uint32_t, 4>& indices,
                                    std::span<const float, hex_points> current,
                                    std::span<const float, hex_points> previous, float fraction,
                                    float gain);

} // namespace zentrel
