#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <zentrel/packed_midi.hpp>

namespace {

using zentrel::PackedMidi;

TEST(PackedMidi, BytesFourToSixAreTheMessageInWireOrder) {
    // Control change 74 to 100 on channel 3, at sample 480.
    const PackedMidi midi = PackedMidi::pack(480, 0xB0, 3, 74, 100);
    std::array<unsigned char, 8> bytes{};
    std::memcpy(bytes.data(), &midi.word, bytes.size());
    EXPECT_EQ(bytes, (std::array<unsigned char, 8>{0xE0, 0x01, 0, 0, 0xB3, 74, 100, 0}));
}

TEST(PackedMidi, KeepsOnlyTheBitsEachFieldOwns) {
    // A channel above 15 and data bytes above 127 must not spill into their neighbours.
    const PackedMidi midi = PackedMidi::pack(0xFFFFFFFF, 0xE0, 0x1F, 0xFF, 0x80);
    EXPECT_EQ(midi.offset(), 0xFFFFFFFFu);
    EXPECT_EQ(midi.status(), 0xEF);
    EXPECT_EQ(midi.data1(), 0x7F);
    EXPECT_EQ(midi.data2(), 0x00);
    EXPECT_EQ(midi.word >> 56, 0u);
}

} // namespace
