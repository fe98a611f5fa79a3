#include "vst3_host.hpp"

#include "midi_reference.hpp"

#include <gtest/gtest.h>
#include <pluginterfaces/base/funknownimpl.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <public.sdk/source/common/memorystream.h>

namespace vst3_tests {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

void activate_all_buses(IComponent& component) {
    for (MediaType type : {kAudio, kEvent}) {
        for (BusDirection direction : {kInput, kOutput}) {
            for (int32 index = 0; index < component.getBusCount(type, direction); ++index)
                EXPECT_EQ(component.activateBus(type, direction, index, true), kResultOk);
        }
    }
}

} // namespace

Vst3Host::Vst3Host(const std::string& bundle_path)
    : in_events_(owned(new EventList(1024))), out_events_(owned(new EventList(1024))),
      in_changes_(owned(new ParameterChanges(16))) {
    std::string error;
    module_ = VST3::Hosting::Module::create(bundle_path, error);
    if (!module_) {
        ADD_FAILURE() << "Couldn't load " << bundle_path << ": " << error;
        return;
    }
    const VST3::Hosting::PluginFactory& factory = module_->getFactory();
    for (const VST3::Hosting::ClassInfo& info : factory.classInfos()) {
        if (info.category() == kVstAudioEffectClass) class_info_ = info;
    }
    component_ = factory.createInstance<IComponent>(class_info_.ID());
    if (!component_) {
        ADD_FAILURE() << "The factory made no audio effect";
        return;
    }
    EXPECT_EQ(component_->initialize(&context_), kResultOk);
    processor_ = U::cast<IAudioProcessor>(component_);
    midi_mapping_ = U::cast<IMidiMapping>(component_);
    EXPECT_TRUE(processor_);
    activate_all_buses(*component_);

    ProcessSetup setup{kRealtime, kSample32, max_block, sample_rate};
    EXPECT_EQ(processor_->setupProcessing(setup), kResultOk);
    EXPECT_TRUE(data_.prepare(*component_, max_block, kSample32));
    data_.processMode = kRealtime;
    data_.inputEvents = in_events_.get();
    data_.outputEvents = out_events_.get();
    data_.inputParameterChanges = in_changes_.get();
    data_.processContext = &context_data_;
}

Vst3Host::~Vst3Host() {
    if (!component_) return;
    if (processing_) {
        processor_->setProcessing(false);
        component_->setActive(false);
    }
    EXPECT_EQ(component_->terminate(), kResultOk);
    data_.unprepare();
}

VST3::Hosting::FactoryInfo Vst3Host::factory_info() const {
    return module_->getFactory().info();
}

bool Vst3Host::set_state(std::string_view state) {
    const auto stream = owned(new MemoryStream);
    int32 written = 0;
    stream->write(const_cast<char*>(state.data()), static_cast<int32>(state.size()), &written);
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    return component_->setState(stream) == kResultOk;
}

void Vst3Host::start() {
    ASSERT_TRUE(processor_);
    ASSERT_EQ(component_->setActive(true), kResultOk);
    // Some hosts answer anything but kResultOk here; it is not an error.
    processor_->setProcessing(true);
    processing_ = true;
}

std::vector<SentEvent> Vst3Host::process(std::int32_t frames, double tempo, double beat,
                                         const std::vector<MappedController>& controllers) {
    context_data_ = {};
    context_data_.state = ProcessContext::kPlaying | ProcessContext::kTempoValid |
                          ProcessContext::kProjectTimeMusicValid;
    context_data_.sampleRate = sample_rate;
    context_data_.projectTimeSamples = static_cast<TSamples>(frames_done_);
    context_data_.projectTimeMusic = beat;
    context_data_.tempo = tempo;

    in_events_->clear();
    out_events_->clear();
    in_changes_->clearQueue();
    for (const MappedController& sent : controllers) {
        ParamID id = 0;
        EXPECT_EQ(midi_mapping_->getMidiControllerAssignment(0, sent.channel, sent.controller, id),
                  kResultTrue)
            << "no parameter for controller " << sent.controller;
        const double steps = sent.controller == ControllerNumbers::kPitchBend ? 16383.0 : 127.0;
        int32 queue_index = 0;
        int32 point_index = 0;
        in_changes_->addParameterData(id, queue_index)
            ->addPoint(sent.offset, sent.value / steps, point_index);
    }

    data_.numSamples = frames;
    EXPECT_EQ(processor_->process(data_), kResultOk);

    std::vector<SentEvent> sent;
    for (int32 index = 0; index < out_events_->getEventCount(); ++index) {
        Event event{};
        EXPECT_EQ(out_events_->getEvent(index, event), kResultOk);
        sent.push_back({frames_done_ + static_cast<std::uint64_t>(event.sampleOffset), event});
    }
    frames_done_ += static_cast<std::uint64_t>(frames);
    return sent;
}

std::string midi_line_of(const SentEvent& sent) {
    const Event& event = sent.event;
    auto line = [&](unsigned status, unsigned channel, int data1, int data2) {
        return plugin_tests::midi_line(sent.frame, static_cast<std::uint8_t>(status | channel),
                                       static_cast<std::uint8_t>(data1),
                                       static_cast<std::uint8_t>(data2));
    };
    auto velocity = [](float v) { return static_cast<int>(v * 127.0f + 0.5f); };
    switch (event.type) {
    case Event::kNoteOnEvent:
        return line(0x90, event.noteOn.channel, event.noteOn.pitch,
                    velocity(event.noteOn.velocity));
    case Event::kNoteOffEvent:
        return line(0x80, event.noteOff.channel, event.noteOff.pitch,
                    velocity(event.noteOff.velocity));
    case Event::kLegacyMIDICCOutEvent: {
        const LegacyMIDICCOutEvent& cc = event.midiCCOut;
        switch (cc.controlNumber) {
        case ControllerNumbers::kAfterTouch:
            return line(0xD0, cc.channel, cc.value, 0);
        case ControllerNumbers::kPitchBend:
            return line(0xE0, cc.channel, cc.value, cc.value2);
        case ControllerNumbers::kCtrlProgramChange:
            return line(0xC0, cc.channel, cc.value, 0);
        case ControllerNumbers::kCtrlPolyPressure:
            return line(0xA0, cc.channel, cc.value, cc.value2);
        default:
            if (cc.controlNumber < 128) return line(0xB0, cc.channel, cc.controlNumber, cc.value);
        }
        break;
    }
    default:
        break;
    }
    ADD_FAILURE() << "an event of type " << event.type << " on frame " << sent.frame
                  << " stands for no MIDI message";
    return {};
}

} // namespace vst3_tests
