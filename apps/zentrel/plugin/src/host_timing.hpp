#pragma once

#include <clap/events.h>
#include <optional>

namespace zentrel {

// What a block's transport tells the engine: the host's tempo when it reports one, and its
// song position in beats only while it plays with a beat timeline.
struct HostTiming {
    std::optional<float> tempo;
    std::optional<double> beat;
};

// A null transport (the host has none) gives neither.
HostTiming read_transport(const clap_event_transport* transport);

} // namespace zentrel
