#include "event_merge.hpp"

#include <cstdint>

namespace zentrel {

namespace {

void push(const clap_output_events* output, const clap_event_header& event) {
    // A refused push loses that event; nothing else can be done from the audio thread.
    if (output != nullptr && output->try_push != nullptr) output->try_push(output, &event);
}

void push_generated(const clap_output_events* output, PackedMidi midi) {
    clap_event_midi event{};
    event.header.size = sizeof(clap_event_midi);
    event.header.time = midi.offset();
    event.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
    event.header.type = CLAP_EVENT_MIDI;
    event.header.flags = 0;
    event.port_index = 0;
    event.data[0] = midi.status();
    event.data[1] = midi.data1();
    event.data[2] = midi.data2();
    push(output, event.header);
}

std::uint32_t input_size(const clap_input_events* input) {
    if (input == nullptr || input->size == nullptr || input->get == nullptr) return 0;
    return input->size(input);
}

} // namespace

bool passes_through(const clap_event_header& event) {
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID) return false;
    switch (event.type) {
    case CLAP_EVENT_NOTE_ON:
    case CLAP_EVENT_NOTE_OFF:
    case CLAP_EVENT_NOTE_CHOKE:
    case CLAP_EVENT_NOTE_EXPRESSION:
    case CLAP_EVENT_MIDI:
    case CLAP_EVENT_MIDI_SYSEX:
    case CLAP_EVENT_MIDI2:
        return true;
    default:
        return false;
    }
}

void merge_events(std::span<const PackedMidi> generated, const clap_input_events* input,
                  const clap_output_events* output) {
    auto next = generated.begin();
    const std::uint32_t count = input_size(input);
    for (std::uint32_t i = 0; i < count; ++i) {
        const clap_event_header* event = input->get(input, i);
        if (event == nullptr) break;
        if (!passes_through(*event)) continue;
        for (; next != generated.end() && next->offset() < event->time; ++next) {
            push_generated(output, *next);
        }
        push(output, *event);
    }
    for (; next != generated.end(); ++next)
        push_generated(output, *next);
}

} // namespace zentrel
