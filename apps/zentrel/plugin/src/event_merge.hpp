#pragma once

#include <clap/events.h>
#include <span>
#include <zentrel/packed_midi.hpp>

namespace zentrel {

// Whether an input event goes on to the note output: note and MIDI events of the core event
// space. Parameter, transport, note end and unknown events stop here.
bool passes_through(const clap_event_header& event);

// Writes a block's output events: the input events that pass through and the generated
// messages (in non-decreasing offset order), merged in time order with an input event first
// on equal time. Null lists or missing functions count as no input, or nowhere to push.
// Allocates nothing.
void merge_events(std::span<const PackedMidi> generated, const clap_input_events* input,
                  const clap_output_events* output);

} // namespace zentrel
