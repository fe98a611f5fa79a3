#include "host_tool/player.hpp"

#include <gtest/gtest.h>

namespace {

using host_tool::transport_at;

TEST(PlayerTransport, ThePositionAdvancesWithTheTempoWhilePlaying) {
    // Half a second at 120 beats per minute is one beat.
    const auto playing = transport_at({120.0, true, 4.0}, 48000.0, 24000);
    EXPECT_EQ(playing.song_pos_beats, 5 * CLAP_BEATTIME_FACTOR);
    EXPECT_EQ(playing.tempo, 120.0);
    EXPECT_EQ(playing.flags, CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE |
                                 CLAP_TRANSPORT_IS_PLAYING);
    EXPECT_EQ(playing.header.type, CLAP_EVENT_TRANSPORT);
    EXPECT_EQ(playing.header.size, sizeof(clap_event_transport));
}

TEST(PlayerTransport, AStoppedTransportKeepsItsPosition) {
    const auto stopped = transport_at({90.0, false, 2.5}, 44100.0, 44100);
    EXPECT_EQ(stopped.song_pos_beats, 5 * CLAP_BEATTIME_FACTOR / 2);
    EXPECT_EQ(stopped.flags, CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE);
}

} // namespace
