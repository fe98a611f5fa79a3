#include "host_tool/event_text.hpp"

#include <cstdio>
#include <sstream>

namespace host_tool {

namespace {

std::string hex(unsigned value, int digits) {
    char text[9];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

const char* note_kind(std::uint16_t type) {
    switch (type) {
    case CLAP_EVENT_NOTE_ON:
        return "note-on";
    case CLAP_EVENT_NOTE_OFF:
        return "note-off";
    case CLAP_EVENT_NOTE_CHOKE:
        return "note-choke";
    default:
        return "note-end";
    }
}

// The size a core event of this type must have at least to be read as its record.
std::size_t record_size(std::uint16_t type) {
    switch (type) {
    case CLAP_EVENT_MIDI:
        return sizeof(clap_event_midi);
    case CLAP_EVENT_MIDI_SYSEX:
        return sizeof(clap_event_midi_sysex);
    case CLAP_EVENT_MIDI2:
        return sizeof(clap_event_midi2);
    case CLAP_EVENT_NOTE_ON:
    case CLAP_EVENT_NOTE_OFF:
    case CLAP_EVENT_NOTE_CHOKE:
    case CLAP_EVENT_NOTE_END:
        return sizeof(clap_event_note);
    default:
        return sizeof(clap_event_header);
    }
}

void describe(std::ostringstream& line, const clap_event_header& event) {
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID) {
        line << "event space " << event.space_id << " type " << event.type;
        return;
    }
    if (event.size < record_size(event.type)) {
        line << "event type " << event.type << " of only " << event.size << " bytes";
        return;
    }
    switch (event.type) {
    case CLAP_EVENT_MIDI: {
        const auto& midi = reinterpret_cast<const clap_event_midi&>(event);
        line << "midi";
        for (std::uint8_t byte : midi.data)
            line << ' ' << hex(byte, 2);
        return;
    }
    case CLAP_EVENT_MIDI_SYSEX: {
        const auto& sysex = reinterpret_cast<const clap_event_midi_sysex&>(event);
        line << "sysex";
        for (std::uint32_t i = 0; sysex.buffer != nullptr && i < sysex.size; ++i) {
            line << ' ' << hex(sysex.buffer[i], 2);
        }
        return;
    }
    case CLAP_EVENT_MIDI2: {
        const auto& midi2 = reinterpret_cast<const clap_event_midi2&>(event);
        line << "midi2";
        for (std::uint32_t word : midi2.data)
            line << ' ' << hex(word, 8);
        return;
    }
    case CLAP_EVENT_NOTE_ON:
    case CLAP_EVENT_NOTE_OFF:
    case CLAP_EVENT_NOTE_CHOKE:
    case CLAP_EVENT_NOTE_END: {
        const auto& note = reinterpret_cast<const clap_event_note&>(event);
        line << note_kind(event.type) << " port " << note.port_index << " channel " << note.channel
             << " key " << note.key << " velocity " << note.velocity;
        return;
    }
    default:
        line << "event type " << event.type;
    }
}

} // namespace

std::string event_line(std::uint64_t frame, const clap_event_header& event) {
    std::ostringstream line;
    line << frame << ' ';
    describe(line, event);
    return line.str();
}

} // namespace host_tool
