/*
 * Checks how an engine takes in a patch and restarts. It covers per-slot seeding of source state,
 * and the padding and trimming of a patch to 16 sources and 64 outputs with out-of-range routes
 * dropped. It also covers which state survives set_patch, when the cache of last-sent values is
 * forgotten, what reset replays and what it leaves alone, and how an event list's room is capped.
 * Most tests build engines with the support helpers and compare the events returned by run, or the
 * taps, against a second engine or a hand-stepped ChaosState.
 */
#include "engine_test_support.hpp"

#include <gtest/gtest.h>

namespace zentrel {
namespace {

using namespace testing;

TEST(SourceState, SlotSeedsItsOwnDrawsOfPoolLevelsAndDrift) {
    // Slot s seeds xorshift32 with (s x 0x9E3779B9 mod 2^32) XOR 0x5BD1 and draws 26 signed
    // values: 16 for the step pool, four level pairs, then the two drift targets.
    struct Case {
        std::size_t slot;
        float pool0, pool15, level0_from, level0_to, drift_a, drift_b;
    };
    const Case cases[] = {
        {0, -0.21711123f, 0.352882504f, -0.197818279f, 0.2420578f, 0.453502178f, -0.992047787f},
        {1, -0.584168792f, 0.865540385f, -0.180998087f, 0.819519043f, -0.923686385f, -0.620778322f},
        {15, -0.921280026f, 0.477044225f, 0.527487993f, 0.608625531f, 0.0643533468f, 0.92604661f},
    };
    for (const Case& c : cases) {
        const SourceState state(c.slot);
        EXPECT_EQ(state.step_pool[0], c.pool0) << c.slot;
        EXPECT_EQ(state.step_pool[15], c.pool15) << c.slot;
        EXPECT_EQ(state.levels[0].from, c.level0_from) << c.slot;
        EXPECT_EQ(state.levels[0].to, c.level0_to) << c.slot;
        // Only the drift targets are drawn; both starting points are zero, and a new state has run
        // no cycle and is neither primed nor in chaos.
        EXPECT_EQ(state.drift.from_a, 0.0f);
        EXPECT_EQ(state.drift.to_a, c.drift_a) << c.slot;
        EXPECT_EQ(state.drift.from_b, 0.0f);
        EXPECT_EQ(state.drift.to_b, c.drift_b) << c.slot;
        EXPECT_EQ(state.cycle, 0.0);
        EXPECT_FALSE(state.primed);
        EXPECT_FALSE(state.chaos);
    }
}

TEST(SetPatch, PadsTheDefaultPatchWithDisabledFillerSines) {
    const auto e = engine(default_patch());
    ASSERT_EQ(e->patch().sources.size(), 16u);
    ASSERT_EQ(e->patch().outputs.size(), 64u);
    // The default patch fills slots 0 to 7, so slots 8 to 15 must each equal Source::filler
    // exactly.
    for (std::size_t i = 8; i < 16; ++i)
        EXPECT_EQ(e->patch().sources[i], Source::filler()) << i;
    EXPECT_EQ(e->patch().routes.size(), 8u);
}

TEST(SetPatch, CutsLongListsAndDropsRoutesOutOfRangeKeepingTheOrder) {
    Patch p =
        patch(std::vector<Source>(20, constant(0.5f)), {}, std::vector<Output>(70, cc_output(3)));
    // Output 63 is the last one kept when 70 are cut to 64, so its distinct cc shows that the tail
    // is dropped and the head kept.
    p.outputs[63].cc = 99;
    const Route kept[] = {to_output(0, 3, 63, 0.5f), to_param(3, 1, 3, Param::Rate, 0.25f),
                          to_param(15, 0, 15, Param::Rough, -1.0f)};
    // Dropped, in turn: source 16 lies past the 16 kept sources, tap 4 past the four taps, output
    // 64 past the 64 outputs, and parameter target 16 past the sources; the three kept routes must
    // stay in their original relative order.
    p.routes = {to_output(16, 0, 0, 1.0f),
                kept[0],
                to_output(0, 4, 0, 1.0f),
                to_output(0, 0, 64, 1.0f),
                kept[1],
                to_param(0, 0, 16, Param::A, 1.0f),
                kept[2]};
    const auto e = engine(std::move(p));
    EXPECT_EQ(e->patch().sources.size(), 16u);
    ASSERT_EQ(e->patch().outputs.size(), 64u);
    EXPECT_EQ(e->patch().outputs[63].cc, 99);
    EXPECT_EQ(e->patch().routes, std::vector<Route>(std::begin(kept), std::end(kept)));
}

TEST(SetPatch, ReinstallingTheSamePatchChangesNothingThatRuns) {
    Patch p = patch(
        {source(Shape{Shape::Field{Motion::Cells}}, hz(3.0f)),
         source(Shape{Shape::Lorenz{}}, hz(5.0f)), source(Shape{Shape::SmoothRandom{}}, hz(7.0f))},
        {to_output(0, 0, 0, 1.0f), to_output(1, 2, 1, 1.0f)}, {cc_output(20), cc_output(21)});
    p.sources[2].smooth = 0.05f;
    const auto steady = engine(p);
    const auto reinstalled = engine(p);
    std::vector<EngineEvent> once, again;
    for (int t = 0; t < 300; ++t) {
        for (const EngineEvent& event : run(*steady, 1))
            once.push_back(event);
        // Reinstalling before every tick must not restart any state: taps are compared tick by
        // tick, and all 300 ticks of events are compared at the end.
        reinstalled->set_patch(p);
        for (const EngineEvent& event : run(*reinstalled, 1))
            again.push_back(event);
        ASSERT_EQ(steady->taps(), reinstalled->taps()) << "tick " << t;
    }
    EXPECT_EQ(once, again);
    EXPECT_FALSE(once.empty());
}

// The chaos state a slot runs, stepped by hand beside the engine with the same inputs.
TEST(SetPatch, KeepsAChaosStateWhileItsKindStaysAndMakesAFreshOneOtherwise) {
    constexpr std::size_t slot = 2;
    Patch p = patch(
        {constant(0.0f), constant(0.0f), source(Shape{Shape::Field{Motion::Drift}}, hz(2.0f))});
    p.sources[slot].spread = 0.7f;
    const auto e = engine(p);
    // Seed slot + 1 is 3 here; fields draw nothing from the engine's generator, so any Rng can
    // drive the hand-stepped state.
    ChaosState by_hand(ChaosKind::Drift, slot + 1);
    Rng unused{1};
    const auto expect_same = [&](float rate, float a, const char* what) {
        for (int t = 0; t < 20; ++t) {
            const Taps expected = by_hand.step(
                ChaosInput{
                    .dt = 0.001f, .rate = rate, .a = a, .b = 0.0f, .spread = 0.7f, .phase = 0.0f},
                unused);
            run(*e, 1);
            // Near, not equal: the values pass the smoothing formula even without smoothing.
            for (std::size_t j = 0; j < 4; ++j)
                ASSERT_NEAR(tap(*e, slot, j), expected[j], 1e-6f)
                    << what << " tick " << t << " tap " << j;
        }
    };
    expect_same(2.0f, 0.5f, "first");
    // A new rate and a: the same state moves on.
    p.sources[slot].rate = hz(3.0f);
    p.sources[slot].a = 0.25f;
    e->set_patch(p);
    expect_same(3.0f, 0.25f, "kept");
    // Another motion: a fresh state with seed slot + 1.
    p.sources[slot].shape = Shape{Shape::Field{Motion::Flow}};
    e->set_patch(p);
    by_hand = ChaosState(ChaosKind::Flow, slot + 1);
    expect_same(3.0f, 0.25f, "flow");
}

TEST(SetPatch, ForgetsTheLastSentValueOnlyWhenTheMessageChanges) {
    Patch p = patch({}, {}, {fixed(cc_output(16), 0.5f)});
    const auto e = engine(p);
    // 0.5 on a unipolar 7-bit controller goes out as 64 on channel 0, cc 16.
    EXPECT_EQ(run(*e, 1), (std::vector<EngineEvent>{{0, 0xB0, 0, 16, 64}}));

    // The same value, now bipolar: nothing to send.
    p.outputs[0].bipolar = true;
    p.outputs[0].offset = 0.0f;
    e->set_patch(p);
    EXPECT_TRUE(run(*e, 1).empty());

    // Another controller: the value goes out again there.
    p.outputs[0].cc = 17;
    e->set_patch(p);
    // Two ticks yet one event: once the value is resent, the cache holds it back on the second
    // tick.
    EXPECT_EQ(run(*e, 2), (std::vector<EngineEvent>{{0, 0xB0, 0, 17, 64}}));

    // A new offset keeps the cache; only the changed value is sent.
    p.outputs[0].offset = 1.0f;
    e->set_patch(p);
    // Offset 1.0 moves the value to the top of the 7-bit range, 127, so it is sent even though the
    // cache was kept.
    EXPECT_EQ(run(*e, 2), (std::vector<EngineEvent>{{0, 0xB0, 0, 17, 127}}));

    // Forgetting empties the cache, so the unchanged 127 goes out once more.
    e->forget_sent();
    EXPECT_EQ(run(*e, 2), (std::vector<EngineEvent>{{0, 0xB0, 0, 17, 127}}));
}

TEST(SetPatch, ANewChannelFineFormOrMessageSendsTheStandingValueAgain) {
    // The 7-bit 64 sent for 0.5 is cached as 64 x 128 = 8192, the very value each new form
    // would send: only forgetting the cache lets it go out again.
    struct Case {
        const char* what;
        void (*change)(Output&);
        std::vector<EngineEvent> expected;
    };
    // Fine sends 64 on cc 16 and 0 on cc 48, 32 above it; pressure carries 64 in its first data
    // byte; bend splits 8192 into low byte 0 and high byte 64.
    const Case cases[] = {
        {"channel", [](Output& o) { o.channel = 5; }, {{0, 0xB0, 5, 16, 64}}},
        {"fine", [](Output& o) { o.fine = true; }, {{0, 0xB0, 0, 16, 64}, {0, 0xB0, 0, 48, 0}}},
        {"pressure", [](Output& o) { o.message = Message::Pressure; }, {{0, 0xD0, 0, 64, 0}}},
        {"bend", [](Output& o) { o.message = Message::Bend; }, {{0, 0xE0, 0, 0, 64}}},
    };
    for (const Case& c : cases) {
        Patch p = patch({}, {}, {fixed(cc_output(16), 0.5f)});
        const auto e = engine(p);
        ASSERT_EQ(run(*e, 1), (std::vector<EngineEvent>{{0, 0xB0, 0, 16, 64}}));
        c.change(p.outputs[0]);
        e->set_patch(p);
        EXPECT_EQ(run(*e, 2), c.expected) << c.what;
    }
}

// Equal taps from the first tick on require both that the Lorenz state restarts from its seed and
// that smoothing, at 0.2 here, starts from the first new value rather than from the 250 ticks
// already run.
TEST(Reset, ReplaysChaosFromItsSeedAndTakesTheFirstValueUnsmoothed) {
    Patch p = patch({source(Shape{Shape::Lorenz{}}, hz(8.0f))});
    p.sources[0].smooth = 0.2f;
    const auto fresh = engine(p);
    const auto restarted = engine(p);
    run(*restarted, 250);
    restarted->reset();
    for (int t = 0; t < 50; ++t) {
        run(*fresh, 1);
        run(*restarted, 1);
        ASSERT_EQ(fresh->taps(), restarted->taps()) << "tick " << t;
    }
}

TEST(Reset, LeavesOutputValuesAndSoundingNotesAlone) {
    Patch p = patch({}, {}, {fixed(note_output(0.0f, 1.0f), 0.5f)});
    const auto e = engine(p);
    EXPECT_EQ(run(*e, 1), (std::vector<EngineEvent>{{0, 0x90, 0, 66, 100}}));
    e->reset();
    // Reset keeps the output's last value, so neither a note-off nor a new note follows.
    EXPECT_EQ(e->output_values()[0], 0.5f);
    EXPECT_TRUE(run(*e, 5).empty()); // the note sounds on, untouched
}

TEST(EventList, RoomIsWhatTheCallerGivesUpToItsStorage) {
    EventList list(3);
    EXPECT_EQ(list.free(), 3u);
    list.push({0, 0xB0, 0, 1, 2});
    EXPECT_EQ(list.free(), 2u);
    // A request above max_room is capped to it, and clear also drops the pushed event.
    list.clear(100000);
    EXPECT_EQ(list.free(), EventList::max_room);
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace zentrel
