// The built VST3 plug-in run through the VST3 interfaces, as a VST3 host runs it: what it tells
// hosts about itself, the MIDI it sends as VST3 output events, and the MIDI controllers a host
// delivers through the plug-in's MIDI mapping reaching its note input. Expected messages come
// from the engine library run here and from the patches the CLAP tests check.
#include "midi_reference.hpp"
#include "plugin_test_support.hpp"
#include "test_build.hpp"
#include "vst3_build.hpp"
#include "vst3_host.hpp"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <string>
#include <vector>

namespace {

using plugin_tests::state_with_patch;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::StartsWith;
using vst3_tests::MappedController;
using vst3_tests::midi_line_of;
using vst3_tests::SentEvent;
using vst3_tests::Vst3Host;
namespace Vst = Steinberg::Vst;

constexpr double tempo = 120.0;
constexpr double beats_per_frame = tempo / 60.0 / Vst3Host::sample_rate;

std::vector<std::string> lines_of(const std::vector<SentEvent>& sent) {
    std::vector<std::string> lines;
    for (const SentEvent& event : sent)
        lines.push_back(midi_line_of(event));
    return lines;
}

// The messages of `frames` frames played from beat 0 in blocks of `block` frames.
std::vector<std::string> play(Vst3Host& host, std::uint64_t frames, std::int32_t block) {
    std::vector<std::string> lines;
    for (std::uint64_t done = 0; done < frames; done += static_cast<std::uint64_t>(block)) {
        const auto size = static_cast<std::int32_t>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(block), frames - done));
        for (const std::string& line :
             lines_of(host.process(size, tempo, static_cast<double>(done) * beats_per_frame)))
            lines.push_back(line);
    }
    return lines;
}

TEST(Vst3Plugin, DescribesItselfFromTheClapDescriptor) {
    Vst3Host host(vst3_build::bundle);
    EXPECT_EQ(host.factory_info().vendor(), "Velloran");
    EXPECT_EQ(host.factory_info().url(), test_build::product_url);
    // The plug-in has no e-mail address; hosts show an empty field rather than a broken one.
    EXPECT_EQ(host.factory_info().email(), "");
    const VST3::Hosting::ClassInfo& info = host.class_info();
    EXPECT_EQ(info.category(), kVstAudioEffectClass);
    EXPECT_EQ(info.name(), "Korvane Zentrel");
    EXPECT_EQ(info.vendor(), "Velloran");
    EXPECT_EQ(info.version(), "1.1.1");
    // The kit's reading of the CLAP features "note-effect" and "utility": what hosts list.
    EXPECT_EQ(info.subCategoriesString(), "Instrument|Synth|Tools");
}

// The documented run: the default patch for two seconds at 120 beats per minute sends the
// engine's controller stream, each message on the frame of its tick, whatever the blocks.
TEST(Vst3Plugin, SendsTheDefaultPatchsControllerStreamAsVst3MidiOutput) {
    const std::vector<plugin_tests::Timed> expected =
        plugin_tests::default_patch_stream(2000, {.beat = 0.0, .tempo = 120.0f}, 0.002);
    std::vector<std::string> expected_lines;
    for (const plugin_tests::Timed& timed : expected)
        expected_lines.push_back(timed.line);
    ASSERT_FALSE(expected_lines.empty());

    for (std::int32_t block : {512, 300}) {
        Vst3Host host(vst3_build::bundle);
        host.start();
        EXPECT_THAT(play(host, 96000, block), ElementsAreArray(expected_lines)) << block;
    }
}

// Every kind of message the plug-in sends, at once on the first frame: controllers go out as
// legacy MIDI CC output events, the note as a note-on event.
TEST(Vst3Plugin, SendsEveryKindOfMessage) {
    Vst3Host host(vst3_build::bundle);
    ASSERT_TRUE(host.set_state(state_with_patch(plugin_tests::still_patch)));
    host.start();
    const std::vector<SentEvent> sent = host.process(512, tempo, 0.0);
    ASSERT_EQ(sent.size(), 6u);
    std::vector<std::string> lines = lines_of(sent);
    EXPECT_THAT(lines.back(), StartsWith("0 midi 93 3c "));
    EXPECT_EQ(sent.back().event.type, Vst::Event::kNoteOnEvent);
    lines.pop_back();
    EXPECT_THAT(lines, ElementsAreArray(plugin_tests::still_controllers(0)));
    for (std::size_t i = 0; i + 1 < sent.size(); ++i)
        EXPECT_EQ(sent[i].event.type, Vst::Event::kLegacyMIDICCOutEvent) << i;
}

struct ControllerCase {
    const char* name;
    MappedController sent;
    const char* line; // what the plug-in passes on
};

void PrintTo(const ControllerCase& c, std::ostream* out) {
    *out << c.name;
}

class ControllerInput : public testing::TestWithParam<ControllerCase> {};

// A host delivers MIDI controllers, pitch bend and channel pressure only as changes of the
// parameters the plug-in maps them to; they reach the plug-in's note input as MIDI, and a patch
// that sends nothing passes each on unchanged, on its frame.
TEST_P(ControllerInput, ReachesThePluginsNoteInput) {
    Vst3Host host(vst3_build::bundle);
    ASSERT_TRUE(host.set_state(state_with_patch(R"({"sources": [], "outputs": []})")));
    host.start();
    EXPECT_THAT(lines_of(host.process(512, tempo, 0.0, {GetParam().sent})),
                ElementsAre(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ControllerInput,
    testing::Values(ControllerCase{"Controller", {4, 74, 100, 100}, "100 midi b4 4a 64"},
                    ControllerCase{"PitchBend",
                                   {0, Vst::ControllerNumbers::kPitchBend, 12345, 7},
                                   "7 midi e0 39 60"},
                    ControllerCase{"ChannelPressure",
                                   {15, Vst::ControllerNumbers::kAfterTouch, 90, 511},
                                   "511 midi df 5a 00"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
