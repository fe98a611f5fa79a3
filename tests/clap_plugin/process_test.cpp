/*
 * Drives a processing instance with hand-built blocks and checks what it writes. Its 32-bit output
 * channels are filled with silence up to frames_count, while 64-bit channels and the constant mask
 * are left alone. Of the input events, only the note and MIDI kinds reach the output list, byte
 * for byte. Block owns the sample storage, channel pointer arrays, buffer descriptor and event
 * lists, and builds a clap_process pointing into them, so it must stay alive and in place during
 * the call. Each channel holds one extra canary sample past the block to catch writes beyond
 * frames_count.
 */
#include "plugin_instance_fixture.hpp"

#include <array>
#include <clap/process.h>
#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <host_tool/event_lists.hpp>
#include <host_tool/player.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using plugin_tests::PluginInstanceTest;
using testing::Each;
using testing::ElementsAre;

// Non-zero canaries make any sample the plugin overwrites stand out.
constexpr float canary32 = 0.25f;
constexpr double canary64 = -0.5;

// One block as a host hands it over: a stereo output whose 32-bit and 64-bit channels start
// with canary values, and event lists.
struct Block {
    // Each channel gets frames + 1 samples, the last sitting past the block: Block(256) gives 257
    // canaries per channel.
    explicit Block(std::uint32_t frames) : frames(frames) {
        for (auto& channel : samples32)
            channel.assign(frames + 1, canary32);
        for (auto& channel : samples64)
            channel.assign(frames + 1, canary64);
        // Pointers are taken after the vectors are filled; any later resize would leave them
        // stale.
        pointers32 = {samples32[0].data(), samples32[1].data()};
        pointers64 = {samples64[0].data(), samples64[1].data()};
        // Fields in order are data32, data64, channel_count 2, latency 0 and constant_mask 0b10,
        // so channel 1 starts marked constant.
        output = {pointers32.data(), pointers64.data(), 2, 0, 0b10};
    }

    // The record points into this Block's members, so the Block must outlive the process call.
    clap_process process(const clap_event_transport* transport = nullptr) {
        clap_process block{};
        block.frames_count = frames;
        block.transport = transport;
        block.audio_outputs = &output;
        block.audio_outputs_count = 1;
        block.in_events = input.record();
        block.out_events = sent.record();
        return block;
    }

    std::uint32_t frames;
    std::array<std::vector<float>, 2> samples32;
    std::array<std::vector<double>, 2> samples64;
    std::array<float*, 2> pointers32{};
    std::array<double*, 2> pointers64{};
    clap_audio_buffer output{};
    host_tool::InputEventList input;
    host_tool::OutputEventList sent;
};

TEST_F(PluginInstanceTest, ProcessWritesSilenceWithOrWithoutATransport) {
    start();
    // Covers no transport and records with differing flag sets, including one without
    // CLAP_TRANSPORT_HAS_TEMPO and one with a negative last argument; each must give the same
    // silence.
    const std::vector<std::optional<clap_event_transport>> transports = {
        std::nullopt,
        host_tool::transport_record(CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_IS_PLAYING, 120, 0),
        host_tool::transport_record(CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE |
                                        CLAP_TRANSPORT_IS_PLAYING,
                                    96, std::int64_t{1} << 32),
        host_tool::transport_record(CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_IS_PLAYING,
                                    0, -(std::int64_t{1} << 31)),
    };
    for (const auto& host_transport : transports) {
        // A fresh Block each pass resets the canaries and the constant mask.
        Block block(256);
        // &*host_transport points at the optional's stored value, which lives for the whole loop.
        const clap_process process = block.process(host_transport ? &*host_transport : nullptr);
        EXPECT_EQ(plugin->process(plugin, &process), CLAP_PROCESS_CONTINUE);
        for (const auto& channel : block.samples32) {
            // Every sample but the last must be zero; the last is the canary past the block.
            EXPECT_THAT(std::vector<float>(channel.begin(), channel.end() - 1), Each(0.0f));
            EXPECT_EQ(channel.back(), canary32) << "wrote past the block";
        }
        // The 64-bit channels must keep every canary even though data64 is supplied alongside
        // data32.
        for (const auto& channel : block.samples64)
            EXPECT_THAT(channel, Each(canary64));
        EXPECT_EQ(block.output.constant_mask, 0b10u);
    }
    EXPECT_TRUE(host.log().empty());
}

// Input events of every kind, one per frame, with the note and MIDI kinds passing through.
struct InputKinds {
    // Each add consumes one frame time, so event i sits at time i, fifteen events in all; passes
    // marks the ones expected on the output list, in the same order.
    InputKinds() {
        add_note(CLAP_EVENT_NOTE_ON, true);
        add_note(CLAP_EVENT_NOTE_OFF, true);
        add_note(CLAP_EVENT_NOTE_CHOKE, true);
        // NOTE_END is the one note kind expected to be dropped.
        add_note(CLAP_EVENT_NOTE_END, false);
        clap_event_note_expression expression{
            header(CLAP_EVENT_NOTE_EXPRESSION, sizeof expression), 1, 7, 0, 0, 60, 0.5};
        add(expression.header, true);
        clap_event_param_value param{
            header(CLAP_EVENT_PARAM_VALUE, sizeof param), 3, nullptr, -1, -1, -1, -1, 0.5};
        add(param.header, false);
        for (std::uint16_t type :
             {CLAP_EVENT_PARAM_MOD, CLAP_EVENT_PARAM_GESTURE_BEGIN, CLAP_EVENT_PARAM_GESTURE_END}) {
            // Copies the parameter event and changes only its type, so MOD and both gesture events
            // are dropped too.
            clap_event_param_value other = param;
            other.header = header(type, sizeof other);
            add(other.header, false);
        }
        clap_event_transport host_transport =
            host_tool::transport_record(CLAP_TRANSPORT_HAS_TEMPO, 120, 0);
        // Overwritten with next_time so every event keeps the one-per-frame order.
        host_transport.header.time = next_time;
        add(host_transport.header, false);
        clap_event_midi midi{header(CLAP_EVENT_MIDI, sizeof midi), 0, {0x90, 60, 100}};
        add(midi.header, true);
        clap_event_midi_sysex sysex{header(CLAP_EVENT_MIDI_SYSEX, sizeof sysex), 0, sysex_bytes, 3};
        add(sysex.header, true);
        clap_event_midi2 midi2{header(CLAP_EVENT_MIDI2, sizeof midi2), 0, {0x40903C00, 0, 0, 0}};
        add(midi2.header, true);
        // This event, typed by a bare number, is expected to be dropped.
        clap_event_midi unknown{header(13, sizeof unknown), 0, {}};
        add(unknown.header, false);
        clap_event_midi other_space{header(CLAP_EVENT_MIDI, sizeof other_space), 0, {0x90, 1, 1}};
        // A MIDI event outside CLAP_CORE_EVENT_SPACE_ID must be dropped, though the same type
        // passes in the core space.
        other_space.header.space_id = 1;
        add(other_space.header, false);
    }

    clap_event_header header(std::uint16_t type, std::size_t size) {
        // Flags are 0 and the size covers the whole struct, so same_bytes compares the entire
        // event.
        return {static_cast<std::uint32_t>(size), next_time, CLAP_CORE_EVENT_SPACE_ID, type, 0};
    }
    void add_note(std::uint16_t type, bool passes) {
        clap_event_note note{header(type, sizeof note), 9, 0, 1, 64, 0.75};
        add(note.header, passes);
    }
    void add(const clap_event_header& event, bool passes) {
        events.emplace_back(event);
        if (passes) passing.emplace_back(event);
        ++next_time;
    }

    // Static storage keeps the sysex event's byte pointer valid wherever the stored events go.
    static constexpr std::uint8_t sysex_bytes[3] = {0xF0, 0x7D, 0xF7};
    std::uint32_t next_time = 0;
    std::vector<host_tool::StoredEvent> events;
    std::vector<host_tool::StoredEvent> passing;
};

// Compares whole events, header included, over the size field's length; sizes are checked first so
// memcmp never reads past the shorter event.
bool same_bytes(const host_tool::StoredEvent& a, const host_tool::StoredEvent& b) {
    return a.header().size == b.header().size &&
           std::memcmp(&a.header(), &b.header(), a.header().size) == 0;
}

void expect_passed_through(const InputKinds& kinds, const host_tool::OutputEventList& sent) {
    // The count is asserted first so the loop cannot index past the output list.
    ASSERT_EQ(sent.events().size(), kinds.passing.size());
    for (std::size_t i = 0; i < kinds.passing.size(); ++i) {
        EXPECT_TRUE(same_bytes(sent.events()[i], kinds.passing[i]))
            << "event " << i << " of type " << kinds.passing[i].header().type;
    }
}

// Processes one block holding an event of every kind and checks what passed through.
void process_every_kind(const clap_plugin* plugin, Block& block) {
    const InputKinds kinds;
    // Events are queued in time order; with Block(0) their times lie past the block, yet they must
    // still pass.
    for (const auto& event : kinds.events)
        block.input.add(event.header());
    const clap_process process = block.process();
    EXPECT_EQ(plugin->process(plugin, &process), CLAP_PROCESS_CONTINUE);
    expect_passed_through(kinds, block.sent);
}

// A patch that sends nothing, so that a block's output is what passed through.
constexpr std::string_view silent_patch = R"({"sources": [], "outputs": []})";

TEST_F(PluginInstanceTest, NoteAndMidiInputPassesThroughUnchangedAndTheRestIsDropped) {
    start(silent_patch);
    Block block(64);
    process_every_kind(plugin, block);
    // The first passing event is the NOTE_ON, which must keep its CLAP type rather than be
    // converted to MIDI.
    EXPECT_EQ(block.sent.events()[0].header().type, CLAP_EVENT_NOTE_ON) << "not made MIDI";
}

TEST_F(PluginInstanceTest, AZeroFrameBlockPassesItsEventsAndZeroesNothing) {
    // The default patch runs, but a block without frames holds no tick.
    start();
    Block block(0);
    process_every_kind(plugin, block);
    for (const auto& channel : block.samples32)
        EXPECT_THAT(channel, Each(canary32));
}

TEST_F(PluginInstanceTest, SixtyFourBitOnlyBuffersAreLeftUntouched) {
    start();
    Block block(128);
    // With data32 null only the 64-bit buffers exist, and the plugin must write nothing there or
    // to the mask.
    block.output.data32 = nullptr;
    const clap_process process = block.process();
    EXPECT_EQ(plugin->process(plugin, &process), CLAP_PROCESS_CONTINUE);
    for (const auto& channel : block.samples64)
        EXPECT_THAT(channel, Each(canary64));
    EXPECT_EQ(block.output.constant_mask, 0b10u);
}

TEST_F(PluginInstanceTest, SilenceStopsAtTheFirstMissingChannel) {
    start();
    Block block(32);
    // With channel 0 missing, channel 1 must stay untouched too: silencing stops at the first null
    // pointer rather than skipping it.
    block.pointers32[0] = nullptr;
    const clap_process process = block.process();
    EXPECT_EQ(plugin->process(plugin, &process), CLAP_PROCESS_CONTINUE);
    EXPECT_THAT(block.samples32[1], Each(canary32));
}

TEST_F(PluginInstanceTest, ABlockWithoutEventListsOrBuffersStillContinues) {
    start();
    // A zeroed record has null event lists and no outputs; the plugin must still continue without
    // logging.
    clap_process process{};
    process.frames_count = 512;
    EXPECT_EQ(plugin->process(plugin, &process), CLAP_PROCESS_CONTINUE);
    EXPECT_TRUE(host.log().empty());
}

} // namespace
