#include "host_transport.hpp"

namespace zentrel {

HostTransport read_transport(const clap_event_transport* transport) {
    HostTransport host;
    if (transport == nullptr) return host;
    if ((transport->flags & CLAP_TRANSPORT_HAS_TEMPO) != 0) {
        host.tempo = static_cast<float>(transport->tempo);
    }
    constexpr std::uint32_t playing_on_beats =
        CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_IS_PLAYING;
    if ((transport->flags & playing_on_beats) == playing_on_beats) {
        host.beat = static_cast<double>(transport->song_pos_beats) /
                    static_cast<double>(CLAP_BEATTIME_FACTOR);
    }
    return host;
}

} // namespace zentrel
