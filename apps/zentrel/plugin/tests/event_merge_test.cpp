#include "event_merge.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <host_tool/event_lists.hpp>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using zentrel::merge_events;
using zentrel::PackedMidi;

clap_event_midi input_midi(std::uint32_t time, std::uint8_t status, std::uint8_t data1) {
    return {{sizeof(clap_event_midi), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0},
            0,
            {status, data1, 1}};
}

clap_event_header plain_event(std::uint32_t time, std::uint16_t type, std::uint16_t space = 0) {
    return {sizeof(clap_event_header), time, space, type, 0};
}

PackedMidi generated_cc(std::uint32_t offset, std::uint8_t controller) {
    return PackedMidi::pack(offset, 0xB0, 0, controller, 64);
}

// Each output event as "time source": "gen" for generated controllers, "in" for the rest.
std::vector<std::string> timeline(const host_tool::OutputEventList& output) {
    std::vector<std::string> lines;
    for (const auto& event : output.events()) {
        const auto& header = event.header();
        const bool generated =
            header.type == CLAP_EVENT_MIDI && event.as<clap_event_midi>().data[0] == 0xB0;
        lines.push_back(std::to_string(header.time) + (generated ? " gen" : " in"));
    }
    return lines;
}

TEST(EventMerge, InputGoesFirstOnEqualTime) {
    const std::vector<PackedMidi> generated{generated_cc(5, 1), generated_cc(10, 2),
                                            generated_cc(12, 3)};
    host_tool::InputEventList input;
    input.add(input_midi(10, 0x90, 60).header);
    host_tool::OutputEventList output;

    merge_events(generated, input.record(), output.record());

    EXPECT_THAT(timeline(output), ElementsAre("5 gen", "10 in", "10 gen", "12 gen"));
}

TEST(EventMerge, GeneratedMessagesBecomeMidiEventsOnTheFirstPort) {
    const std::vector<PackedMidi> generated{PackedMidi::pack(42, 0xE0, 2, 0x7F, 0x40)};
    host_tool::OutputEventList output;
    merge_events(generated, nullptr, output.record());

    ASSERT_EQ(output.events().size(), 1u);
    const auto& midi = output.events()[0].as<clap_event_midi>();
    EXPECT_EQ(midi.header.size, 24u);
    EXPECT_EQ(midi.header.time, 42u);
    EXPECT_EQ(midi.header.space_id, CLAP_CORE_EVENT_SPACE_ID);
    EXPECT_EQ(midi.header.type, CLAP_EVENT_MIDI);
    EXPECT_EQ(midi.header.flags, 0u);
    EXPECT_EQ(midi.port_index, 0);
    EXPECT_THAT(midi.data, ElementsAre(0xE2, 0x7F, 0x40));
}

TEST(EventMerge, OnlyNoteAndMidiEventsOfTheCoreSpacePassThrough) {
    const std::vector<std::pair<clap_event_header, bool>> cases = {
        {plain_event(0, CLAP_EVENT_NOTE_ON), true},
        {plain_event(0, CLAP_EVENT_NOTE_OFF), true},
        {plain_event(0, CLAP_EVENT_NOTE_CHOKE), true},
        {plain_event(0, CLAP_EVENT_NOTE_END), false},
        {plain_event(0, CLAP_EVENT_NOTE_EXPRESSION), true},
        {plain_event(0, CLAP_EVENT_PARAM_VALUE), false},
        {plain_event(0, CLAP_EVENT_PARAM_MOD), false},
        {plain_event(0, CLAP_EVENT_PARAM_GESTURE_BEGIN), false},
        {plain_event(0, CLAP_EVENT_PARAM_GESTURE_END), false},
        {plain_event(0, CLAP_EVENT_TRANSPORT), false},
        {plain_event(0, CLAP_EVENT_MIDI), true},
        {plain_event(0, CLAP_EVENT_MIDI_SYSEX), true},
        {plain_event(0, CLAP_EVENT_MIDI2), true},
        {plain_event(0, 13), false},
        {plain_event(0, CLAP_EVENT_MIDI, 1), false},
    };
    for (const auto& [event, passes] : cases) {
        EXPECT_EQ(zentrel::passes_through(event), passes)
            << "type " << event.type << " space " << event.space_id;
    }
}

TEST(EventMerge, ADroppedEventMovesNoGeneratedMessageAhead) {
    // The host's list is out of order: a dropped note end at 10, then MIDI at 4. The dropped
    // event must not flush the generated message at 6 before the input at 4.
    const std::vector<PackedMidi> generated{generated_cc(6, 1)};
    host_tool::InputEventList input;
    input.add(plain_event(10, CLAP_EVENT_NOTE_END));
    input.add(input_midi(4, 0x90, 60).header);
    host_tool::OutputEventList output;

    merge_events(generated, input.record(), output.record());

    EXPECT_THAT(timeline(output), ElementsAre("4 in", "6 gen"));
}

TEST(EventMerge, PassedEventsAreHandedOnUnchanged) {
    clap_event_note note{{sizeof(clap_event_note), 3, 0, CLAP_EVENT_NOTE_ON, CLAP_EVENT_IS_LIVE},
                         17,
                         0,
                         5,
                         64,
                         0.75};
    host_tool::InputEventList input;
    input.add(note.header);
    host_tool::OutputEventList output;
    merge_events({}, input.record(), output.record());

    ASSERT_EQ(output.events().size(), 1u);
    const auto& out = output.events()[0].as<clap_event_note>();
    EXPECT_EQ(out.header.size, sizeof(clap_event_note));
    EXPECT_EQ(out.header.type, CLAP_EVENT_NOTE_ON);
    EXPECT_EQ(out.header.flags, CLAP_EVENT_IS_LIVE);
    EXPECT_EQ(out.note_id, 17);
    EXPECT_EQ(out.channel, 5);
    EXPECT_EQ(out.key, 64);
    EXPECT_EQ(out.velocity, 0.75);
}

TEST(EventMerge, WithoutListsOrFunctionsNothingIsReadOrPushed) {
    const std::vector<PackedMidi> generated{generated_cc(0, 1)};
    host_tool::InputEventList input;
    input.add(input_midi(0, 0x90, 60).header);

    // No output list, or one without try_push: nothing to push to, and nothing crashes.
    merge_events(generated, input.record(), nullptr);
    const clap_output_events no_push{nullptr, nullptr};
    merge_events(generated, input.record(), &no_push);

    // An input list without its functions counts as empty.
    const clap_input_events no_functions{nullptr, nullptr, nullptr};
    host_tool::OutputEventList output;
    merge_events(generated, &no_functions, output.record());
    EXPECT_THAT(timeline(output), ElementsAre("0 gen"));
}

TEST(EventMerge, AnEmptyBlockPushesNothing) {
    host_tool::OutputEventList output;
    merge_events({}, nullptr, output.record());
    EXPECT_THAT(output.events(), IsEmpty());
}

} // namespace
