#pragma once

#include "clap/id.hpp"
#include "clap/plugin.hpp"

#include <cstddef>
#include <cstdint>

inline constexpr char CLAP_EXT_NOTE_PORTS[] = "clap.note-ports";

// Dialects a note port speaks, as bit flags.
inline constexpr std::uint32_t CLAP_NOTE_DIALECT_CLAP = 1u << 0;
inline constexpr std::uint32_t CLAP_NOTE_DIALECT_MIDI = 1u << 1;
inline constexpr std::uint32_t CLAP_NOTE_DIALECT_MIDI_MPE = 1u << 2;
inline constexpr std::uint32_t CLAP_NOTE_DIALECT_MIDI2 = 1u << 3;

extern "C" {

struct clap_note_port_info {
    clap_id id;
    std::uint32_t supported_dialects;
    std::uint32_t preferred_dialect;
    char name[CLAP_NAME_SIZE];
};

struct clap_plugin_note_ports {
    std::uint32_t (*count)(const clap_plugin* plugin, bool is_input);
    bool (*get)(const clap_plugin* plugin, std::uint32_t index, bool is_input,
                clap_note_port_info* info);
};

} // extern "C"

static_assert(sizeof(clap_note_port_info) == 268);
static_assert(offsetof(clap_note_port_info, name) == 12);
