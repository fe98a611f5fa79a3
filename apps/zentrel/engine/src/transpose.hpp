#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <utility>

// Turning a square of values around in vector registers: w vectors of w lanes (the rows) become
// the w columns.
namespace zentrel {

// One stage: rows r and r + b (r without the bit b) trade their blocks of b values, so that bit
// b of the row and bit b of the column change places.
template <std::size_t b, class V, std::size_t... c>
[[gnu::always_inline]] inline void trade_blocks(std::array<V, sizeof...(c)>& a,
                                                std::index_sequence<c...>) {
    constexpr std::size_t w = sizeof...(c);
    for (std::size_t r = 0; r < w; ++r) {
        if (r & b) continue;
        const V low = a[r];
        const V high = a[r + b];
        a[r] = __builtin_shufflevector(low, high, ((c & b) ? w + c - b : c)...);
        a[r + b] = __builtin_shufflevector(low, high, ((c & b) ? w + c : c + b)...);
    }
}

template <class V, std::size_t... stage>
[[gnu::always_inline]] inline void transpose(std::array<V, sizeof(V) / sizeof(float)>& a,
                                             std::index_sequence<stage...>) {
    constexpr std::size_t w = sizeof(V) / sizeof(float);
    (trade_blocks<std::size_t{1} << stage>(a, std::make_index_sequence<w>()), ...);
}

// Rows of four-byte values (floats or integers) into columns.
template <class V>
[[gnu::always_inline]] inline void transpose(std::array<V, sizeof(V) / sizeof(float)>& a) {
    constexpr std::size_t w = sizeof(V) / sizeof(float);
    transpose(a, std::make_index_sequence<std::bit_width(w) - 1>());
}

} // namespace zentrel
