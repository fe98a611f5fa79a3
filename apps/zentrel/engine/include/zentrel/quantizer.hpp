#pragma once

#include "zentrel/patch.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zentrel {

// The allowed pitch positions of a note output within one repeat period, in octaves: ascending,
// without duplicates, starting at 0 and below the period. The room is fixed, so building a table
// on the audio thread never allocates.
class QuantizerTable {
public:
    // 0 plus at most 128 steps of a tuning.
    static constexpr std::size_t capacity = 129;

    // Empties the table, fills it from `quantize` and returns the period in octaves (> 0). The
    // root is not part of the table.
    float build(const Quantize& quantize);

    void clear() { size_ = 0; }
    std::span<const float> entries() const { return {values_.data(), size_}; }

private:
    void push(float value) { values_[size_++] = value; }
    void fill_scala(const std::vector<float>& cents, float period);

    std::array<float, capacity> values_{};
    std::size_t size_ = 0;
};

} // namespace zentrel
