#include "plugin_instance.hpp"

#include "event_merge.hpp"
#include "silence.hpp"

#include <clap/binding/port_calls.hpp>
#include <clap/binding/state_calls.hpp>
#include <string_view>

namespace zentrel {

PluginInstance::PluginInstance() : shared_(std::make_shared<SharedState>()) {}

bool PluginInstance::activate(double sample_rate, std::uint32_t /*min_frames*/,
                              std::uint32_t /*max_frames*/) {
    audio_.emplace(shared_, sample_rate);
    return true;
}

void PluginInstance::deactivate() {
    audio_.reset();
}

bool PluginInstance::start_processing() {
    audio_->processor.forget_sent();
    return true;
}

clap_process_status PluginInstance::process(const clap_process& process) {
    AudioPart& audio = *audio_;
    audio.generate(process.frames_count, read_transport(process.transport));
    merge_events(audio.midi_out.words(), process.in_events, process.out_events);
    silence_outputs(process.audio_outputs, process.audio_outputs_count, process.frames_count);
    return CLAP_PROCESS_CONTINUE;
}

const void* PluginInstance::extension(const char* id) const {
    const std::string_view name(id);
    if (name == CLAP_EXT_AUDIO_PORTS) return &clap::audio_ports_calls<PluginInstance>;
    if (name == CLAP_EXT_NOTE_PORTS) return &clap::note_ports_calls<PluginInstance>;
    if (name == CLAP_EXT_STATE) return &clap::state_calls<PluginInstance>;
    return nullptr;
}

std::string PluginInstance::save_state() const {
    return shared_->patch.save();
}

bool PluginInstance::load_state(std::string_view bytes) {
    return shared_->patch.load(bytes);
}

} // namespace zentrel
