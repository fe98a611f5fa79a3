#include "plugin_instance.hpp"

#include "event_merge.hpp"
#include "platform/posix_fd_extension.hpp"
#include "silence.hpp"

#include <clap/binding/gui_calls.hpp>
#include <clap/binding/port_calls.hpp>
#include <clap/binding/state_calls.hpp>
#include <editor/platform_backend.hpp>
#include <string_view>
#include <utility>

namespace zentrel {

PluginInstance::PluginInstance(const clap_host* host)
    : PluginInstance(host, editor::platform_backend()) {}

PluginInstance::PluginInstance(const clap_host* host,
                               std::unique_ptr<editor::WebViewBackend> web_views)
    : shared_(std::make_shared<SharedState>()), editor_(host, shared_, std::move(web_views)) {}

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
    if (name == CLAP_EXT_GUI) return &clap::gui_calls<PluginInstance>;
    if (name == CLAP_EXT_POSIX_FD_SUPPORT) return posix_fd_extension();
    return nullptr;
}

std::string PluginInstance::save_state() const {
    return shared_->patch.save();
}

bool PluginInstance::load_state(std::string_view bytes) {
    return shared_->patch.load(bytes);
}

} // namespace zentrel
