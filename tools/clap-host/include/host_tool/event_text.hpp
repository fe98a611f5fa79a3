#pragma once

#include <clap/events.h>
#include <cstdint>
#include <string>

namespace host_tool {

// One line for an event the plug-in sent: its frame, its kind and its content, for example
// "480 midi b0 10 40" or "0 note-on port 0 channel 0 key 60 velocity 0.5".
std::string event_line(std::uint64_t frame, const clap_event_header& event);

} // namespace host_tool
