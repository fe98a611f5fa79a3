#pragma once

#include <cstdint>

namespace zentrel {

// One generated MIDI message with its sample offset in the block, as one 64-bit word handed
// from the processor to the process call: bits 0-31 the offset, 32-39 the status byte (with
// the channel), 40-47 and 48-55 the two data bytes, 56-63 zero. Read as little-endian bytes,
// bytes 4, 5 and 6 are the message in wire order.
struct PackedMidi {
    std::uint64_t word = 0;

    static constexpr PackedMidi pack(std::uint32_t offset, std::uint8_t status,
                                     std::uint8_t channel, std::uint8_t data1, std::uint8_t data2) {
        const std::uint64_t status_byte = status | (channel & 0x0Fu);
        return {offset | status_byte << 32 | std::uint64_t{data1 & 0x7Fu} << 40 |
                std::uint64_t{data2 & 0x7Fu} << 48};
    }

    constexpr std::uint32_t offset() const { return static_cast<std::uint32_t>(word); }
    constexpr std::uint8_t status() const { return static_cast<std::uint8_t>(word >> 32); }
    constexpr std::uint8_t data1() const { return static_cast<std::uint8_t>(word >> 40); }
    constexpr std::uint8_t data2() const { return static_cast<std::uint8_t>(word >> 48); }

    bool operator==(const PackedMidi&) const = default;
};

} // namespace zentrel
