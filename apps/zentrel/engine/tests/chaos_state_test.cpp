/*
 * Tests for chaos states: which shapes map to a ChaosKind, the start values each kind takes from
 * its seed, and that a restart followed by the same ticks and the same generator state replays the
 * taps exactly. The internals are reached through as<>, which uses std::get, so a state holding a
 * different alternative throws and the test fails rather than reading the wrong kind's fields.
 */
#include "chaos_test_support.hpp"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace zentrel {
namespace {

using testing::as;
using testing::tick;

TEST(ChaosKind, ChaosShapesMapToTheirKinds) {
    struct Case {
        Shape shape;
        // Empty for shapes that are not chaos, such as the periodic waves, drawn tables, smooth
        // random and the CV input.
        std::optional<ChaosKind> kind;
    };
    const Case cases[] = {
        {Shape{Shape::Field{Motion::Drift}}, ChaosKind::Drift},
        {Shape{Shape::Field{Motion::Flow}}, ChaosKind::Flow},
        {Shape{Shape::Field{Motion::Spin}}, ChaosKind::Spin},
        {Shape{Shape::Field{Motion::Rain}}, ChaosKind::Rain},
        {Shape{Shape::Field{Motion::Wave}}, ChaosKind::Wave},
        {Shape{Shape::Field{Motion::Cells}}, ChaosKind::Cells},
        {Shape{Shape::Pendulum{}}, ChaosKind::Pendulum},
        {Shape{Shape::Lorenz{}}, ChaosKind::Lorenz},
        {Shape{Shape::Wander{}}, ChaosKind::Wander},
        {Shape{Shape::Sine{}}, std::nullopt},
        {Shape{Shape::Drawn{{1.0f}}}, std::nullopt},
        {Shape{Shape::CvIn{2}}, std::nullopt},
        {Shape{Shape::SmoothRandom{}}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chaos_kind(c.shape), c.kind) << c.shape.value.index();
    // The loops over k = 0 .. 8 below build every kind from a plain integer, and they rely on
    // Wander being 8.
    EXPECT_EQ(static_cast<int>(ChaosKind::Wander), 8);
}

TEST(ChaosState, EveryKindIsMadeAndReportsItsKind) {
    for (int k = 0; k <= 8; ++k) {
        const auto kind = static_cast<ChaosKind>(k);
        EXPECT_EQ(ChaosState(kind, 3).kind(), kind) << k;
    }
}

TEST(ChaosState, FieldBasePointsComeFromTheSeed) {
    ChaosState one(ChaosKind::Drift, 1);
    ChaosState eight(ChaosKind::Flow, 8);
    // Drift and Flow share the field base points: seed 1 gives (2.0, 2.9), while seed 8 keeps p0
    // at 2.0 and moves only p1, to 7.5.
    EXPECT_FLOAT_EQ(as<ChaosState::Phases>(one).p0, 2.0f);
    EXPECT_EQ(as<ChaosState::Phases>(one).p0, as<ChaosState::Phases>(eight).p0);
    EXPECT_FLOAT_EQ(as<ChaosState::Phases>(one).p1, 2.9f);
    EXPECT_FLOAT_EQ(as<ChaosState::Phases>(eight).p1, 7.5f);
    // Offset and time start at zero here.
    EXPECT_EQ(as<ChaosState::Phases>(one).ox, 0.0f);
    EXPECT_EQ(as<ChaosState::Phases>(one).t, 0.0);

    // The sixteen slots get sixteen different base points.
    std::set<std::pair<float, float>> points;
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        ChaosState state(ChaosKind::Spin, seed);
        points.emplace(as<ChaosState::Phases>(state).p0, as<ChaosState::Phases>(state).p1);
    }
    // Any two seeds giving the same pair would collapse into one set entry and leave fewer than
    // sixteen.
    EXPECT_EQ(points.size(), 16u);
}

TEST(ChaosState, StartValuesOfTheOtherKinds) {
    ChaosState cells(ChaosKind::Cells, 1);
    EXPECT_EQ(as<ChaosState::Cells>(cells).rng.state, 0x2545EA7Eu); // 7919 ^ 0x2545F491
    EXPECT_EQ(as<ChaosState::Cells>(cells).count, 0u);
    EXPECT_EQ(as<ChaosState::Cells>(cells).t, 0.0f);

    ChaosState pendulum(ChaosKind::Pendulum, 4);
    const auto& p = as<ChaosState::Pendulum>(pendulum);
    // Seed 4 sets both angles, and the pendulum starts at rest with an energy of 1.
    EXPECT_EQ(p.theta1, 2.6);
    EXPECT_EQ(p.theta2, 2.7);
    EXPECT_EQ(p.omega1, 0.0);
    EXPECT_EQ(p.omega2, 0.0);
    EXPECT_EQ(p.energy, 1.0);

    ChaosState first(ChaosKind::Lorenz, 1);
    ChaosState last(ChaosKind::Lorenz, 16);
    // Seeds 1 and 16 give different starting x values, while y and z start at 1 and speed at 0.
    EXPECT_DOUBLE_EQ(as<ChaosState::Lorenz>(first).x, 1.01);
    EXPECT_DOUBLE_EQ(as<ChaosState::Lorenz>(last).x, 1.16);
    EXPECT_EQ(as<ChaosState::Lorenz>(first).y, 1.0);
    EXPECT_EQ(as<ChaosState::Lorenz>(first).z, 1.0);
    EXPECT_EQ(as<ChaosState::Lorenz>(first).speed, 0.0);

    ChaosState wander(ChaosKind::Wander, 2);
    const auto& w = as<ChaosState::Wander>(wander);
    EXPECT_EQ(w.shared, 0.0f);
    EXPECT_EQ(w.clock, 0.0f);
    EXPECT_EQ(w.walkers, (std::array<float, 4>{}));
    EXPECT_EQ(w.out, (std::array<float, 4>{}));
}

TEST(ChaosState, CellsSeedThatWouldBeZeroBecomesOne) {
    // For this seed, seed x 7919 wraps to exactly 0x2545F491, so the XOR gives 0.
    constexpr std::uint32_t seed = 0x7CF3247Fu;
    // Unsigned multiplication wraps modulo 2^32, so this assert proves the collision at compile
    // time.
    static_assert(seed * 7919u == 0x2545F491u);
    ChaosState cells(ChaosKind::Cells, seed);
    // A generator state that would come out as zero is replaced by 1.
    EXPECT_EQ(as<ChaosState::Cells>(cells).rng.state, 1u);
}

TEST(ChaosState, RestartReplaysTheTrajectory) {
    for (const ChaosKind kind :
         {ChaosKind::Drift, ChaosKind::Flow, ChaosKind::Spin, ChaosKind::Cells, ChaosKind::Pendulum,
          ChaosKind::Lorenz, ChaosKind::Wander}) {
        ChaosState state(kind, 5);
        Rng rng{0x2545F491u};
        std::vector<Taps> first;
        for (int i = 0; i < 50; ++i)
            first.push_back(state.step(tick(30.0f, 0.3f, 0.6f), rng));
        // restart takes only the seed, and the generator passed to step is separate. It is
        // therefore rebuilt with the same state before the replay; otherwise any values drawn from
        // it would differ.
        state.restart(5);
        rng = Rng{0x2545F491u};
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ(state.step(tick(30.0f, 0.3f, 0.6f), rng), first[i])
                << static_cast<int>(kind) << " tick " << i;
    }
}

} // namespace
} // namespace zentrel
