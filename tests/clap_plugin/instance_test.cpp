/*
 * Checks a freshly created plug-in instance through the fixture's plugin pointer and recording
 * host: which audio ports, note ports and extensions it exposes, and how it treats calls made out
 * of lifecycle order. Each refusal case runs its setup step and then the offending call. It
 * expects exactly one host-misbehaving log entry whose message starts with that call's name and a
 * space. Legal cycles of activate, start, process, stop, reset and deactivate must leave the host
 * log empty. Destroying a processing instance must log two entries as the instance stops and
 * deactivates itself.
 */
#include "plugin_instance_fixture.hpp"

#include <cctype>
#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/note-ports.h>
#include <clap/ext/state.h>
#include <clap/process.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using plugin_tests::PluginInstanceTest;

TEST_F(PluginInstanceTest, HasOneSilentStereoOutputAndNoAudioInput) {
    ASSERT_TRUE(plugin->init(plugin));
    const auto* ports = extension<clap_plugin_audio_ports>(CLAP_EXT_AUDIO_PORTS);
    ASSERT_NE(ports, nullptr);
    // Port counts are asked per direction, where true means inputs: this instance must have no
    // audio input and exactly one output.
    EXPECT_EQ(ports->count(plugin, true), 0u);
    EXPECT_EQ(ports->count(plugin, false), 1u);

    clap_audio_port_info info{};
    ASSERT_TRUE(ports->get(plugin, 0, false, &info));
    EXPECT_EQ(info.id, 1u);
    EXPECT_STREQ(info.name, "main");
    EXPECT_EQ(info.flags, CLAP_AUDIO_PORT_IS_MAIN);
    EXPECT_EQ(info.channel_count, 2u);
    EXPECT_STREQ(info.port_type, "stereo");
    // CLAP_INVALID_ID means the output shares its buffer with no input port, which fits there
    // being no inputs at all.
    EXPECT_EQ(info.in_place_pair, CLAP_INVALID_ID);

    // Input index 0 and output index 1 both lie past the counts above, so get must answer false
    // rather than fill info.
    EXPECT_FALSE(ports->get(plugin, 0, true, &info));
    EXPECT_FALSE(ports->get(plugin, 1, false, &info));
    // Out-of-range get calls are plain false answers, not host misbehaviour, so none of them may
    // log.
    EXPECT_TRUE(host.log().empty());
}

TEST_F(PluginInstanceTest, HasAMidiInputAndAControllerOutput) {
    ASSERT_TRUE(plugin->init(plugin));
    const auto* ports = extension<clap_plugin_note_ports>(CLAP_EXT_NOTE_PORTS);
    ASSERT_NE(ports, nullptr);
    EXPECT_EQ(ports->count(plugin, true), 1u);
    EXPECT_EQ(ports->count(plugin, false), 1u);

    clap_note_port_info input{};
    ASSERT_TRUE(ports->get(plugin, 0, true, &input));
    EXPECT_EQ(input.id, 1u);
    EXPECT_STREQ(input.name, "MIDI in");
    // The input accepts both CLAP and MIDI dialects but prefers MIDI; the output below speaks MIDI
    // only.
    EXPECT_EQ(input.supported_dialects, CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI);
    EXPECT_EQ(input.preferred_dialect, CLAP_NOTE_DIALECT_MIDI);

    clap_note_port_info output{};
    ASSERT_TRUE(ports->get(plugin, 0, false, &output));
    EXPECT_EQ(output.id, 2u);
    EXPECT_STREQ(output.name, "CCs out");
    EXPECT_EQ(output.supported_dialects, CLAP_NOTE_DIALECT_MIDI);
    EXPECT_EQ(output.preferred_dialect, CLAP_NOTE_DIALECT_MIDI);

    EXPECT_FALSE(ports->get(plugin, 1, true, &input));
    EXPECT_FALSE(ports->get(plugin, 1, false, &output));
}

TEST_F(PluginInstanceTest, OffersOnlyItsPortStateAndGuiExtensions) {
    ASSERT_TRUE(plugin->init(plugin));
    EXPECT_NE(plugin->get_extension(plugin, CLAP_EXT_STATE), nullptr);
    EXPECT_NE(plugin->get_extension(plugin, CLAP_EXT_GUI), nullptr);
    // Near-miss ids with a trailing space, upper case or a singular name must also give null, so
    // lookups have to match ids exactly, not by prefix or ignoring case.
    for (const char* id :
         {"clap.params", "clap.latency", "clap.tail", "clap.render", "clap.timer-support",
          "clap.voice-info", "clap.gui ", "CLAP.GUI", "clap.audio-ports ", "clap.note-port",
          "CLAP.NOTE-PORTS", "clap.state "}) {
        // Streaming the id names the failing case in the assertion message.
        EXPECT_EQ(plugin->get_extension(plugin, id), nullptr) << id;
    }
    // After init, an unknown extension id is an ordinary miss and nothing is logged.
    EXPECT_TRUE(host.log().empty());
}

// Each case runs calls on a fresh instance; the last one must be refused and reported once as
// host misbehaviour, naming the call.
struct Refusal {
    // Readable case label; the instantiation below turns it into the gtest parameter name.
    const char* name;
    // Brings the fresh instance into the state the case needs, using only legal calls.
    std::function<void(const clap_plugin*)> before;
    // Makes the offending call and returns true when its result is the expected refusal; void
    // calls are wrapped with the comma operator so they yield true.
    std::function<bool(const clap_plugin*)> refused_call;
    // The single log message must begin with this name followed by a space.
    const char* reported_call;
};

bool init(const clap_plugin* p) {
    return p->init(p);
}
bool activate(const clap_plugin* p) {
    // Sample rate 48000 with a minimum of 1 and a maximum of 512 frames per block, used for every
    // activation in the refusal cases.
    return p->activate(p, 48000, 1, 512);
}
// Setup steps for Refusal::before, each building on the previous one: init, then activate, then
// start_processing.
void init_only(const clap_plugin* p) {
    ASSERT_TRUE(init(p));
}
void nothing(const clap_plugin*) {}
void init_and_activate(const clap_plugin* p) {
    ASSERT_TRUE(init(p));
    ASSERT_TRUE(activate(p));
}
void init_activate_and_start(const clap_plugin* p) {
    init_and_activate(p);
    ASSERT_TRUE(p->start_processing(p));
}

// Fetches the given ports extension and asks for output port 0 with a null info pointer, typed as
// Info* to match that table's get signature; the instance must already be initialized so the
// lookup returns a table.
template <class Ports, class Info>
bool get_port_without_info(const clap_plugin* p, const char* extension_id) {
    const auto* ports = static_cast<const Ports*>(p->get_extension(p, extension_id));
    return ports->get(p, 0, false, static_cast<Info*>(nullptr));
}

// Returns the state table by reference; the lookup must succeed, which the cases using it ensure
// with init_only.
const clap_plugin_state& state_of(const clap_plugin* p) {
    return *static_cast<const clap_plugin_state*>(p->get_extension(p, CLAP_EXT_STATE));
}

// Cases are grouped by setup: nothing, init only, init and activate, and fully started. The final
// six pass null arguments rather than calling out of order.
const std::vector<Refusal> refusals = {
    {"activate before init", nothing, [](const clap_plugin* p) { return !activate(p); },
     "clap_plugin.activate"},
    {"start before init", nothing, [](const clap_plugin* p) { return !p->start_processing(p); },
     "clap_plugin.start_processing"},
    {"process before init", nothing,
     [](const clap_plugin* p) { return p->process(p, nullptr) == CLAP_PROCESS_ERROR; },
     "clap_plugin.process"},
    {"extension before init", nothing,
     [](const clap_plugin* p) { return p->get_extension(p, CLAP_EXT_AUDIO_PORTS) == nullptr; },
     "clap_plugin.get_extension"},
    {"main thread before init", nothing,
     [](const clap_plugin* p) { return p->on_main_thread(p), true; }, "clap_plugin.on_main_thread"},
    {"second init", init_only, [](const clap_plugin* p) { return !init(p); }, "clap_plugin.init"},
    {"deactivate while inactive", init_only,
     [](const clap_plugin* p) { return p->deactivate(p), true; }, "clap_plugin.deactivate"},
    {"start while inactive", init_only,
     [](const clap_plugin* p) { return !p->start_processing(p); }, "clap_plugin.start_processing"},
    {"stop while inactive", init_only,
     [](const clap_plugin* p) { return p->stop_processing(p), true; },
     "clap_plugin.stop_processing"},
    {"reset while inactive", init_only, [](const clap_plugin* p) { return p->reset(p), true; },
     "clap_plugin.reset"},
    {"process while inactive", init_only,
     [](const clap_plugin* p) {
         // A zero-filled record is enough, since the refusal must come from the lifecycle state,
         // not from the block's contents.
         const clap_process block{};
         return p->process(p, &block) == CLAP_PROCESS_ERROR;
     },
     "clap_plugin.process"},
    {"second activate", init_and_activate, [](const clap_plugin* p) { return !activate(p); },
     "clap_plugin.activate"},
    {"process without start", init_and_activate,
     [](const clap_plugin* p) {
         // Activated but not started, so even an empty block must be refused with
         // CLAP_PROCESS_ERROR.
         const clap_process block{};
         return p->process(p, &block) == CLAP_PROCESS_ERROR;
     },
     "clap_plugin.process"},
    {"second start", init_activate_and_start,
     [](const clap_plugin* p) { return !p->start_processing(p); }, "clap_plugin.start_processing"},
    {"stop without start", init_and_activate,
     [](const clap_plugin* p) { return p->stop_processing(p), true; },
     "clap_plugin.stop_processing"},
    {"process without a process record", init_activate_and_start,
     [](const clap_plugin* p) { return p->process(p, nullptr) == CLAP_PROCESS_ERROR; },
     "clap_plugin.process"},
    {"extension with a null id", init_only,
     [](const clap_plugin* p) { return p->get_extension(p, nullptr) == nullptr; },
     "clap_plugin.get_extension"},
    {"audio port without an info record", init_only,
     [](const clap_plugin* p) {
         // Negating the result makes a false from get count as the expected refusal.
         return !get_port_without_info<clap_plugin_audio_ports, clap_audio_port_info>(
             p, CLAP_EXT_AUDIO_PORTS);
     },
     "clap_plugin_audio_ports.get"},
    {"note port without an info record", init_only,
     [](const clap_plugin* p) {
         return !get_port_without_info<clap_plugin_note_ports, clap_note_port_info>(
             p, CLAP_EXT_NOTE_PORTS);
     },
     "clap_plugin_note_ports.get"},
    {"state save without a stream", init_only,
     [](const clap_plugin* p) { return !state_of(p).save(p, nullptr); }, "clap_plugin_state.save"},
    {"state load without a stream", init_only,
     [](const clap_plugin* p) { return !state_of(p).load(p, nullptr); }, "clap_plugin_state.load"},
};

// Combines the fixture's instance and host with a Refusal parameter, so each list entry runs on
// its own fresh instance.
class LifecycleRefusalTest : public PluginInstanceTest,
                             public testing::WithParamInterface<Refusal> {};

TEST_P(LifecycleRefusalTest, IsRefusedAndLoggedAsHostMisbehaving) {
    const Refusal& refusal = GetParam();
    refusal.before(plugin);
    // Setup calls must be legal; checking the log here keeps a setup report from being counted as
    // the refusal's report.
    ASSERT_TRUE(host.log().empty());
    EXPECT_TRUE(refusal.refused_call(plugin));
    // Exactly one entry: the refusal must be reported once.
    ASSERT_EQ(host.log().size(), 1u);
    EXPECT_EQ(host.log()[0].severity, CLAP_LOG_HOST_MISBEHAVING);
    // rfind from position 0 can only match at the start, so this checks the message begins with
    // the call name plus a space; a message starting with clap_plugin.activated would not match
    // clap_plugin.activate.
    EXPECT_EQ(host.log()[0].message.rfind(std::string(refusal.reported_call) + " ", 0), 0u)
        << host.log()[0].message;
}

// Maps every non-alphanumeric character to an underscore so the label is a usable gtest parameter
// name; "second init" becomes second_init.
INSTANTIATE_TEST_SUITE_P(Calls, LifecycleRefusalTest, testing::ValuesIn(refusals),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // The cast to unsigned char keeps isalnum defined for bytes above
                                 // 127.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// Three full cycles at different sample rates show that deactivate leaves the instance ready for
// activate to succeed again.
TEST_F(PluginInstanceTest, ActivatesDeactivatesAndActivatesAgain) {
    ASSERT_TRUE(plugin->init(plugin));
    const clap_process block{};
    for (double rate : {48000.0, 96000.0, 44100.0}) {
        ASSERT_TRUE(plugin->activate(plugin, rate, 1, 512)) << rate;
        ASSERT_TRUE(plugin->start_processing(plugin));
        EXPECT_EQ(plugin->process(plugin, &block), CLAP_PROCESS_CONTINUE);
        plugin->stop_processing(plugin);
        plugin->reset(plugin);
        plugin->deactivate(plugin);
    }
    // Once initialized, on_main_thread is a legal call, unlike the before-init case, so the log
    // must stay empty.
    plugin->on_main_thread(plugin);
    EXPECT_TRUE(host.log().empty());
}

TEST_F(PluginInstanceTest, DestroyWhileProcessingIsReportedAndWindsTheInstanceDown) {
    start();
    const clap_process block{};
    // CONTINUE here confirms the instance is processing before it is destroyed.
    EXPECT_EQ(plugin->process(plugin, &block), CLAP_PROCESS_CONTINUE);
    // Resetting the fixture's handle destroys the instance, which must stop processing before
    // deactivating and log each step in that order.
    handle.reset();
    ASSERT_EQ(host.log().size(), 2u);
    EXPECT_EQ(host.log()[0].message,
              "clap_plugin.destroy called while processing: processing stopped first");
    EXPECT_EQ(host.log()[1].message, "clap_plugin.destroy called while active: deactivated first");
}

} // namespace
