#include "zentrel/quantizer.hpp"

#include <algorithm>
#include <cmath>

namespace zentrel {

namespace {

// Each twelve-tone scale as a set of semitones above its root (bit s set: semitone s allowed),
// in the order of `Scale`.
constexpr std::uint16_t semitones(std::initializer_list<int> steps) {
    std::uint16_t set = 0;
    for (const int s : steps)
        set = static_cast<std::uint16_t>(set | (1u << s));
    return set;
}

constexpr std::array<std::uint16_t, 12> scale_sets{
    semitones({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), // chromatic
    semitones({0, 2, 4, 5, 7, 9, 11}),                 // major
    semitones({0, 2, 3, 5, 7, 8, 10}),                 // minor
    semitones({0, 2, 3, 5, 7, 8, 11}),                 // harmonic minor
    semitones({0, 2, 3, 5, 7, 9, 10}),                 // dorian
    semitones({0, 1, 3, 5, 7, 8, 10}),                 // phrygian
    semitones({0, 2, 4, 6, 7, 9, 11}),                 // lydian
    semitones({0, 2, 4, 5, 7, 9, 10}),                 // mixolydian
    semitones({0, 2, 4, 7, 9}),                        // pentatonic major
    semitones({0, 3, 5, 7, 10}),                       // pentatonic minor
    semitones({0, 3, 5, 6, 7, 10}),                    // blues
    semitones({0, 2, 4, 6, 8, 10}),                    // whole tone
};

// Only this many leading cents values of a tuning become steps; the last value is the period.
constexpr std::size_t max_tuning_steps = 128;

// The period of a usable Scala tuning, or 0 when there is none: the scale is scala, a tuning with
// cents is present, and its last value gives a period that is a finite f32 above 0 (a last value
// that is 0, negative or not finite is refused, and so is one whose period underflows to 0).
float scala_period(const Quantize& quantize) {
    if (quantize.scale != Scale::Scala || !quantize.tuning || quantize.tuning->cents.empty())
        return 0.0f;
    const float period = quantize.tuning->cents.back() / 1200.0f;
    return period > 0.0f && std::isfinite(period) ? period : 0.0f;
}

} // namespace

float QuantizerTable::build(const Quantize& quantize) {
    clear();
    if (const float period = scala_period(quantize); period > 0.0f) {
        fill_scala(quantize.tuning->cents, period);
        return period;
    }
    // Twelve-tone path; scala without a usable tuning falls back to the chromatic set.
    const auto scale = quantize.scale == Scale::Scala ? Scale::Chromatic : quantize.scale;
    const std::uint16_t set = scale_sets[static_cast<std::size_t>(scale)];
    for (int s = 0; s < 12; ++s) {
        if (set & (1u << s)) push(static_cast<float>(s) / 12.0f);
    }
    return 1.0f;
}

// 0, then every one of the first 128 steps that lies strictly between 0 and the period, sorted,
// each value once.
void QuantizerTable::fill_scala(const std::vector<float>& cents, float period) {
    push(0.0f);
    const std::size_t examined = std::min(cents.size(), max_tuning_steps);
    for (std::size_t i = 0; i < examined; ++i) {
        const float v = cents[i] / 1200.0f;
        if (v > 0.0f && std::isfinite(v) && v < period) push(v);
    }
    const auto begin = values_.begin();
    std::sort(begin, begin + size_);
    size_ = static_cast<std::size_t>(std::unique(begin, begin + size_) - begin);
}

} // namespace zentrel
