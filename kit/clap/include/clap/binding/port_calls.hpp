#pragma once

#include "clap/binding/plugin_binding.hpp"

#include <clap/ext/audio-ports.h>
#include <clap/ext/note-ports.h>
#include <cstdint>

namespace clap {

// The count and get calls of a port extension, forwarded to the instance once init has
// completed; a null info record is refused.
template <class Instance, class Info, const char* count_call, const char* get_call,
          std::uint32_t (Instance::*count_ports)(bool) const,
          bool (Instance::*fill_info)(std::uint32_t, bool, Info&) const>
struct PortCalls {
    // [main-thread], from init on
    static std::uint32_t count(const clap_plugin* plugin, bool is_input) {
        auto* binding = PluginBinding<Instance>::ready_binding(plugin, count_call);
        return binding != nullptr ? (binding->instance().*count_ports)(is_input) : 0;
    }

    // [main-thread], from init on
    static bool get(const clap_plugin* plugin, std::uint32_t index, bool is_input, Info* info) {
        auto* binding = PluginBinding<Instance>::ready_binding(plugin, get_call);
        if (binding == nullptr || !binding->given(info, get_call, "info")) return false;
        return (binding->instance().*fill_info)(index, is_input, *info);
    }
};

inline constexpr char audio_ports_count_call[] = "clap_plugin_audio_ports.count";
inline constexpr char audio_ports_get_call[] = "clap_plugin_audio_ports.get";
inline constexpr char note_ports_count_call[] = "clap_plugin_note_ports.count";
inline constexpr char note_ports_get_call[] = "clap_plugin_note_ports.get";

// The clap.audio-ports table of an Instance with audio_port_count and audio_port_info.
template <class Instance>
using AudioPortCalls =
    PortCalls<Instance, clap_audio_port_info, audio_ports_count_call, audio_ports_get_call,
              &Instance::audio_port_count, &Instance::audio_port_info>;
template <class Instance>
inline constexpr clap_plugin_audio_ports audio_ports_calls{&AudioPortCalls<Instance>::count,
                                                           &AudioPortCalls<Instance>::get};

// The clap.note-ports table of an Instance with note_port_count and note_port_info.
template <class Instance>
using NotePortCalls =
    PortCalls<Instance, clap_note_port_info, note_ports_count_call, note_ports_get_call,
              &Instance::note_port_count, &Instance::note_port_info>;
template <class Instance>
inline constexpr clap_plugin_note_ports note_ports_calls{&NotePortCalls<Instance>::count,
                                                         &NotePortCalls<Instance>::get};

} // namespace clap
