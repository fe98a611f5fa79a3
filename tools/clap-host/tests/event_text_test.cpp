#include "host_tool/event_text.hpp"

#include <gtest/gtest.h>

namespace {

using host_tool::event_line;

clap_event_header header_of(std::uint32_t size, std::uint16_t type, std::uint16_t space = 0) {
    return {size, 0, space, type, 0};
}

TEST(EventText, WritesTheFrameAndTheEvent) {
    clap_event_midi midi{header_of(sizeof(clap_event_midi), CLAP_EVENT_MIDI), 0, {0xB0, 16, 64}};
    EXPECT_EQ(event_line(480, midi.header), "480 midi b0 10 40");

    clap_event_note note{header_of(sizeof(clap_event_note), CLAP_EVENT_NOTE_ON), -1, 0, 3, 60, 0.5};
    EXPECT_EQ(event_line(7, note.header), "7 note-on port 0 channel 3 key 60 velocity 0.5");

    const std::uint8_t bytes[] = {0xF0, 0x7E, 0xF7};
    clap_event_midi_sysex sysex{header_of(sizeof(clap_event_midi_sysex), CLAP_EVENT_MIDI_SYSEX), 0,
                                bytes, 3};
    EXPECT_EQ(event_line(0, sysex.header), "0 sysex f0 7e f7");

    clap_event_midi2 midi2{
        header_of(sizeof(clap_event_midi2), CLAP_EVENT_MIDI2), 0, {0x40903C00, 0xFFFF0000, 0, 0}};
    EXPECT_EQ(event_line(1, midi2.header), "1 midi2 40903c00 ffff0000 00000000 00000000");
}

TEST(EventText, NamesEventsItDoesNotDescribe) {
    EXPECT_EQ(event_line(2, header_of(16, CLAP_EVENT_PARAM_VALUE)), "2 event type 5");
    EXPECT_EQ(event_line(3, header_of(16, CLAP_EVENT_MIDI, 7)), "3 event space 7 type 10");
    EXPECT_EQ(event_line(4, header_of(16, CLAP_EVENT_MIDI)), "4 event type 10 of only 16 bytes");
}

} // namespace
