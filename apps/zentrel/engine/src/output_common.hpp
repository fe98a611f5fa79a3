#pragma once

#include "zentrel/patch.hpp"

#include <cmath>
#include <cstdint>

// What the output tick and note outputs share.
namespace zentrel {

namespace midi {
constexpr std::uint8_t note_off = 0x80;
constexpr std::uint8_t note_on = 0x90;
constexpr std::uint8_t control_change = 0xB0;
constexpr std::uint8_t channel_pressure = 0xD0;
constexpr std::uint8_t pitch_bend = 0xE0;

// The low and high seven bits of a 14-bit value.
inline std::uint8_t low7(unsigned value) {
    return static_cast<std::uint8_t>(value & 0x7Fu);
}
inline std::uint8_t high7(unsigned value) {
    return static_cast<std::uint8_t>(value >> 7);
}
// The channel an output's channel number reaches: its low four bits.
inline std::uint8_t channel_of(const Output& output) {
    return static_cast<std::uint8_t>(output.channel & 0x0Fu);
}
} // namespace midi

// The output's hold period in beats, or 0 when it holds nothing: a hold of 0 or below, or one
// that is not finite, counts as no hold at all, for the value and for notes alike.
inline float hold_beats(const Output& output) {
    const float hold = output.hold.value_or(0.0f);
    return hold > 0.0f && std::isfinite(hold) ? hold : 0.0f;
}

} // namespace zentrel
