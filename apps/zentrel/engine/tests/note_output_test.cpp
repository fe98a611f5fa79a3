#include "engine_test_support.hpp"

#include <gtest/gtest.h>

namespace zentrel {
namespace {

using namespace testing;
using Events = std::vector<EngineEvent>;

Output quantized(Output o, Scale scale, std::uint8_t root, std::vector<float> cents = {}) {
    o.quantize = Quantize{.scale = scale,
                          .root = root,
                          .tuning = cents.empty() ? std::nullopt
                                                  : std::optional(Tuning{"t", std::move(cents)})};
    return o;
}

// The note a note output plays first, for a value.
Events first_note(const Output& output, float value) {
    const auto e = engine(patch({}, {}, {fixed(output, value)}));
    return run(*e, 1);
}

TEST(NoteOutput, PitchToNote) {
    struct Case {
        const char* what;
        Output output;
        float value;
        Events expected;
    };
    const Case cases[] = {
        {"0 volts is note 60, no bend", note_output(-5.0f, 5.0f), 0.5f, {{0, 0x90, 0, 60, 100}}},
        {"half a volt is note 66", note_output(0.0f, 1.0f), 0.5f, {{0, 0x90, 0, 66, 100}}},
        {"a quarter tone above 60 is 61 bent down by 2048, the bend first",
         note_output(0.0f, 1.0f),
         1.0f / 24.0f,
         {{0, 0xE0, 0, 0, 48}, {0, 0x90, 0, 61, 100}}},
        {"pitches beyond the range stop at note 127",
         note_output(0.0f, 10.0f),
         1.0f,
         {{0, 0x90, 0, 127, 100}}},
        // Half-way between the entries 0 and 0.5: the lower one.
        {"scala tie between two entries",
         quantized(note_output(0.0f, 1.0f), Scale::Scala, 0, {600.0f, 1200.0f}),
         0.25f,
         {{0, 0x90, 0, 60, 100}}},
        // Half-way between 0.5 and the period: the next period's root.
        {"scala tie with the next root",
         quantized(note_output(0.0f, 1.0f), Scale::Scala, 0, {600.0f, 1200.0f}),
         0.75f,
         {{0, 0x90, 0, 72, 100}}},
        {"scala nearest entry",
         quantized(note_output(0.0f, 1.0f), Scale::Scala, 0, {600.0f, 1200.0f}),
         0.3f,
         {{0, 0x90, 0, 66, 100}}},
        // 0 volts lies 10/12 above the D below; 9/12 (B) and 11/12 (C#) are equally near in
        // exact arithmetic, but in single precision B is nearer: -1/12 volt, note 59.
        {"major on D",
         quantized(note_output(-5.0f, 5.0f), Scale::Major, 2),
         0.5f,
         {{0, 0x90, 0, 59, 100}}},
        {"channel 17 plays on channel 1",
         [] {
             Output o = note_output(-5.0f, 5.0f);
             o.channel = 17;
             return o;
         }(),
         0.5f,
         {{0, 0x90, 1, 60, 100}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(first_note(c.output, c.value), c.expected) << c.what;
}

TEST(NoteOutput, ASteadyValuePlaysOneNote) {
    const auto e = engine(patch({}, {}, {fixed(note_output(-5.0f, 5.0f), 0.5f)}));
    EXPECT_EQ(run(*e, 1).size(), 1u);
    EXPECT_TRUE(run(*e, 100).empty());
}

TEST(NoteOutput, ABentNoteIsFollowedByOneCentringBend) {
    Patch p = patch({}, {}, {fixed(note_output(0.0f, 1.0f), 1.0f / 24.0f)});
    const auto e = engine(p);
    run(*e, 1); // note 61, bent
    // 62.003: a bend of round(0.0015 x 8192 + 8192) = 8204 brings the bend back near the centre.
    p.outputs[0].offset = 2.003f / 12.0f;
    e->set_patch(p);
    EXPECT_EQ(
        run(*e, 1),
        (Events{{0, 0x80, 0, 61, 0}, {0, 0xE0, 0, 8204 & 0x7F, 8204 >> 7}, {0, 0x90, 0, 62, 100}}));
    // Exactly note 64: no bend any more.
    p.outputs[0].offset = 4.0f / 12.0f;
    e->set_patch(p);
    EXPECT_EQ(run(*e, 1), (Events{{0, 0x80, 0, 62, 0}, {0, 0x90, 0, 64, 100}}));
}

TEST(NoteOutput, ANoteChangeGoesOutWholeOrWaitsForRoom) {
    Patch p = patch({}, {}, {fixed(note_output(0.0f, 1.0f), 0.5f)});
    const auto e = engine(p);
    run(*e, 1); // note 66
    p.outputs[0].offset = 1.0f / 24.0f;
    e->set_patch(p);
    EXPECT_TRUE(run(*e, 1, no_host, 2).empty());
    EXPECT_EQ(run(*e, 1, no_host, 3),
              (Events{{0, 0x80, 0, 66, 0}, {0, 0xE0, 0, 0, 48}, {0, 0x90, 0, 61, 100}}));
}

TEST(NoteOutput, HoldStartsTheNoteAgainOnEveryPeriod) {
    Output held = fixed(note_output(-5.0f, 5.0f), 0.5f);
    held.hold = 1.0f;
    const auto e = engine(patch({}, {}, {held}));
    // One call of 1001 ticks from beat 0 at 120 BPM: beats 1 and 2 fall on ticks 500 and 1000.
    EXPECT_EQ(run(*e, 1001, playing(0.0)), (Events{{0, 0x90, 0, 60, 100},
                                                   {500, 0x80, 0, 60, 0},
                                                   {500, 0x90, 0, 60, 100},
                                                   {1000, 0x80, 0, 60, 0},
                                                   {1000, 0x90, 0, 60, 100}}));
}

TEST(NoteOutput, HoldOfZeroOrBelowPlaysAsWithoutHold) {
    for (const float hold : {0.0f, -1.0f}) {
        Output o = fixed(note_output(-5.0f, 5.0f), 0.5f);
        o.hold = hold;
        const auto e = engine(patch({}, {}, {o}));
        EXPECT_EQ(run(*e, 1), (Events{{0, 0x90, 0, 60, 100}})) << hold;
        EXPECT_TRUE(run(*e, 10).empty()) << hold;
    }
}

TEST(NoteOutput, HostStopEndsTheNoteAndAStartPlaysItAgain) {
    const auto e = engine(patch({}, {}, {fixed(note_output(-5.0f, 5.0f), 0.5f)}));
    EXPECT_EQ(run(*e, 2, playing(0.0)), (Events{{0, 0x90, 0, 60, 100}}));
    EXPECT_EQ(run(*e, 2, stopped()), (Events{{0, 0x80, 0, 60, 0}}));
    EXPECT_EQ(run(*e, 2, playing(1.0)), (Events{{0, 0x90, 0, 60, 100}}));
}

TEST(NoteOutput, DisabledNoteOutputEndsItsNoteWhenThereIsRoom) {
    Patch p = patch({}, {}, {fixed(note_output(-5.0f, 5.0f), 0.5f)});
    const auto e = engine(p);
    run(*e, 1);
    p.outputs[0].enabled = false;
    e->set_patch(p);
    EXPECT_TRUE(run(*e, 1, no_host, 0).empty());
    EXPECT_EQ(run(*e, 1), (Events{{0, 0x80, 0, 60, 0}}));
    EXPECT_TRUE(run(*e, 1).empty());
}

} // namespace
} // namespace zentrel
