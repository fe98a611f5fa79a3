/*
 * Smooth 3-D value noise: each integer corner gets a pseudo-random value from a hash of its cell
 * coordinates. A point's value is the trilinear blend of its cell's eight corners.
 */
#include "zentrel/value_noise.hpp"

#include "zentrel/numeric.hpp"

#include <cmath>
#include <cstdint>

namespace zentrel {

namespace {

constexpr std::uint32_t hash_x = 0x8DA6B343u;
constexpr std::uint32_t hash_y = 0xD8163841u;
constexpr std::uint32_t hash_z = 0xCB1AB31Fu;

float corner(std::uint32_t h) {
    // Shift-xor and multiply steps mix the xor-combined coordinate products before the low 16 bits
    // are kept.
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // The low 16 bits in [0, 65535] map to [-1, 1]: 0 gives -1 and 65535 gives 1.
    return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

float fade(float t) {
    // 6t^5 - 15t^4 + 10t^3 maps 0 to 0, 0.5 to 0.5 and 1 to 1. Its slope and curvature are zero at
    // both ends, so cells join without creases.
    return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}

float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

} // namespace

float value_noise_3d(float x, float y, float z) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float fz = std::floor(z);
    // Wrapping products of the cell's coordinates; the next cell along an axis adds the factor.
    const std::uint32_t hx0 =
        static_cast<std::uint32_t>(saturating_cast<std::int32_t>(fx)) * hash_x;
    const std::uint32_t hy0 =
        static_cast<std::uint32_t>(saturating_cast<std::int32_t>(fy)) * hash_y;
    const std::uint32_t hz0 =
        static_cast<std::uint32_t>(saturating_cast<std::int32_t>(fz)) * hash_z;
    const std::uint32_t hx1 = hx0 + hash_x;
    const std::uint32_t hy1 = hy0 + hash_y;
    const std::uint32_t hz1 = hz0 + hash_z;

    // Because fx is the floor, x - fx lies in [0, 1).
    const float tx = fade(x - fx);
    const float ty = fade(y - fy);
    const float tz = fade(z - fz);

    const float x00 = lerp(corner(hx0 ^ hy0 ^ hz0), corner(hx1 ^ hy0 ^ hz0), tx);
    const float x10 = lerp(corner(hx0 ^ hy1 ^ hz0), corner(hx1 ^ hy1 ^ hz0), tx);
    const float x01 = lerp(corner(hx0 ^ hy0 ^ hz1), corner(hx1 ^ hy0 ^ hz1), tx);
    const float x11 = lerp(corner(hx0 ^ hy1 ^ hz1), corner(hx1 ^ hy1 ^ hz1), tx);
    const float y0 = lerp(x00, x10, ty);
    const float y1 = lerp(x01, x11, ty);
    return lerp(y0, y1, tz);
}

} // namespace zentrel
