#pragma once

#include <clap/events.h>
#include <zentrel/engine.hpp>

namespace zentrel {

// What a block's CLAP transport tells the engine: the host's tempo when it reports one, and its
// song position in beats only while it plays with a beat timeline. A null transport (the host
// has none) gives neither.
HostTransport read_transport(const clap_event_transport* transport);

} // namespace zentrel
