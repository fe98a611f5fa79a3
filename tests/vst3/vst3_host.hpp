#pragma once

#include <cstdint>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <public.sdk/source/vst/hosting/eventlist.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>
#include <public.sdk/source/vst/hosting/module.h>
#include <public.sdk/source/vst/hosting/parameterchanges.h>
#include <public.sdk/source/vst/hosting/processdata.h>
#include <string>
#include <string_view>
#include <vector>

namespace vst3_tests {

// A VST3 event the plug-in sent, with the frame it lands on counted from the first block.
struct SentEvent {
    std::uint64_t frame;
    Steinberg::Vst::Event event;
};

// A controller sent in through the plug-in's MIDI mapping: MIDI controller number `controller`
// (or kAfterTouch, kPitchBend) on `channel` (0 to 15) at `value` (0 to 127, 0 to 16383 for
// bend), `offset` frames into the block.
struct MappedController {
    std::int16_t channel;
    Steinberg::Vst::CtrlNumber controller;
    int value;
    std::int32_t offset;
};

// The plug-in of a VST3 file hosted the way a VST3 host runs it: its audio effect class created
// from the module's factory, initialised with a host context, every bus active, set up for
// 32-bit real-time processing at 48 kHz and processing. Failures fail the running test.
class Vst3Host {
public:
    static constexpr double sample_rate = 48000.0;
    static constexpr std::int32_t max_block = 4096;

    explicit Vst3Host(const std::string& bundle_path);
    ~Vst3Host();
    Vst3Host(const Vst3Host&) = delete;
    Vst3Host& operator=(const Vst3Host&) = delete;

    // Hands the plug-in a saved state through IComponent::setState (before start).
    bool set_state(std::string_view state);
    // Activates and starts processing.
    void start();

    // One block of `frames` frames with the host playing at `tempo` from `beat` (in quarter
    // notes) at its first frame, and the given controllers sent in; returns what the plug-in sent.
    std::vector<SentEvent> process(std::int32_t frames, double tempo, double beat,
                                   const std::vector<MappedController>& controllers = {});

    const VST3::Hosting::ClassInfo& class_info() const { return class_info_; }
    VST3::Hosting::FactoryInfo factory_info() const;

private:
    VST3::Hosting::Module::Ptr module_;
    Steinberg::Vst::HostApplication context_; // not reference-counted: it lives as long as the host
    VST3::Hosting::ClassInfo class_info_;
    Steinberg::IPtr<Steinberg::Vst::IComponent> component_;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor_;
    Steinberg::IPtr<Steinberg::Vst::IMidiMapping> midi_mapping_;
    Steinberg::Vst::HostProcessData data_;
    Steinberg::Vst::ProcessContext context_data_{};
    Steinberg::IPtr<Steinberg::Vst::EventList> in_events_;
    Steinberg::IPtr<Steinberg::Vst::EventList> out_events_;
    Steinberg::IPtr<Steinberg::Vst::ParameterChanges> in_changes_;
    std::uint64_t frames_done_ = 0;
    bool processing_ = false;
};

// An output event as the MIDI 1.0 message it stands for, in the line format of the project's
// CLAP host ("<frame> midi <status> <data1> <data2>"); an event of any other kind fails the test
// and gives an empty line.
std::string midi_line_of(const SentEvent& sent);

} // namespace vst3_tests
