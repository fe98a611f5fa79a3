/*
 * Reads four lattice points. Each is blended between its previous and current height by fraction,
 * where 0 gives previous and 1 gives current. The blend is scaled by gain and soft-limited by tanh
 * into (-1, 1).
 */
#include "zentrel/hex_lattice.hpp"
#include "zentrel/maths.hpp"

namespace zentrel {

std::array<float, 4> sample_lattice(const std::array<std::uint32_t, 4>& indices,
                                    std::span<const float, hex_points> current,
                                    std::span<const float, hex_points> previous, float fraction,
                                    float gain) {
    std::array<float, 4> taps{};
    for (std::size_t k = 0; k < taps.size(); ++k) {
        const float now = current[indices[k]];
        const float before = previous[indices[k]];
        taps[k] = maths::tanh((before + (now - before) * fraction) * gain);
    }
    return taps;
}

} // namespace zentrel
