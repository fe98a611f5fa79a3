#include "plugin_instance.hpp"

#include <algorithm>
#include <iterator>

namespace zentrel {

namespace {

template <std::size_t size>
void copy_name(char (&to)[size], std::string_view name) {
    std::fill(std::begin(to), std::end(to), '\0');
    std::copy_n(name.begin(), std::min(name.size(), size - 1), to);
}

} // namespace

std::uint32_t PluginInstance::audio_port_count(bool is_input) const {
    return is_input ? 0 : 1;
}

bool PluginInstance::audio_port_info(std::uint32_t index, bool is_input,
                                     clap_audio_port_info& info) const {
    if (is_input || index != 0) return false;
    info.id = 1;
    copy_name(info.name, "main");
    info.flags = CLAP_AUDIO_PORT_IS_MAIN;
    info.channel_count = 2;
    info.port_type = CLAP_PORT_STEREO;
    info.in_place_pair = CLAP_INVALID_ID;
    return true;
}

std::uint32_t PluginInstance::note_port_count(bool /*is_input*/) const {
    return 1;
}

bool PluginInstance::note_port_info(std::uint32_t index, bool is_input,
                                    clap_note_port_info& info) const {
    if (index != 0) return false;
    if (is_input) {
        info.id = 1;
        info.supported_dialects = CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI;
        copy_name(info.name, "MIDI in");
    } else {
        info.id = 2;
        info.supported_dialects = CLAP_NOTE_DIALECT_MIDI;
        copy_name(info.name, "CCs out");
    }
    info.preferred_dialect = CLAP_NOTE_DIALECT_MIDI;
    return true;
}

} // namespace zentrel
