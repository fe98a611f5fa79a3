// Lattice fields and pendulums run side by side in lanes end with the same bits as when each
// runs alone, whatever their number, the steps each owes and the instruction set.
#include "chaos_test_support.hpp"
#include "zentrel/lattice_lanes.hpp"
#include "zentrel/pendulum_lanes.hpp"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zentrel {
namespace {

using testing::as;
using testing::tick;
using Lattice = ChaosState::Lattice;

// Field k: rain or wave, rung for a while at its own rate so that every surface differs, and
// then owing between 0 and 6 steps at its own damping.
struct Case {
    ChaosState state;
    ChaosInput next;
};

std::vector<Case> rung_fields(std::size_t count) {
    std::vector<Case> fields;
    Rng rng{0x2545F491u};
    for (std::size_t k = 0; k < count; ++k) {
        const auto f = static_cast<float>(k);
        ChaosState state(k % 3 == 1 ? ChaosKind::Wave : ChaosKind::Rain,
                         static_cast<std::uint32_t>(k + 1));
        for (int t = 0; t < 40 + 7 * static_cast<int>(k); ++t)
            state.step(tick(5000.0f + 300.0f * f, 0.1f * f / 2.0f, 0.3f), rng);
        // 0, 25, 50, ... Hz: 0 to 6 steps (the fraction carries over).
        fields.push_back(
            {std::move(state), tick(25.0f * static_cast<float>(k % 8), 0.05f * f, 0.0f)});
    }
    return fields;
}

// SSE2, and AVX2 where this processor has it.
std::vector<LaneIsa> isas() {
    std::vector<LaneIsa> all{LaneIsa::Sse2};
    if (best_lane_isa() != LaneIsa::Sse2) all.push_back(LaneIsa::Avx2);
    if (best_lane_isa() == LaneIsa::Avx512) all.push_back(LaneIsa::Avx512);
    return all;
}

std::string isa_name(LaneIsa isa) {
    return isa == LaneIsa::Avx512 ? " (AVX-512)" : isa == LaneIsa::Avx2 ? " (AVX2)" : " (SSE2)";
}

TEST(LatticeLanes, FieldsSteppedSideBySideMatchFieldsSteppedAlone) {
    const auto lanes = std::make_unique<LatticeLanes>();
    for (const LaneIsa isa : isas()) {
        for (const std::size_t count : {2u, 3u, 4u, 5u, 8u, 11u, 16u}) {
            std::vector<Case> alone = rung_fields(count);
            std::vector<Case> together = rung_fields(count);
            std::vector<Lattice*> fields;
            std::vector<Lattice::Due> due;
            Rng rng_alone{7};
            Rng rng_together{7};
            for (std::size_t k = 0; k < count; ++k) {
                Lattice& one = as<Lattice>(alone[k].state);
                const Lattice::Due owed = one.advance(alone[k].next, rng_alone);
                for (int s = 0; s < owed.steps; ++s)
                    one.simulate(owed.damp);
                Lattice& lane = as<Lattice>(together[k].state);
                fields.push_back(&lane);
                due.push_back(lane.advance(together[k].next, rng_together));
            }
            lanes->simulate(fields, due, isa);
            for (std::size_t k = 0; k < count; ++k) {
                const std::string what =
                    "field " + std::to_string(k) + " of " + std::to_string(count) + isa_name(isa);
                Lattice& one = as<Lattice>(alone[k].state);
                const auto now = one.current();
                const auto before = one.previous();
                const auto lane_now = fields[k]->current();
                const auto lane_before = fields[k]->previous();
                // Bit for bit: a zero's sign counts.
                ASSERT_EQ(std::memcmp(now.data(), lane_now.data(), now.size_bytes()), 0) << what;
                ASSERT_EQ(std::memcmp(before.data(), lane_before.data(), before.size_bytes()), 0)
                    << what;
                EXPECT_EQ(one.read(alone[k].next), fields[k]->read(together[k].next)) << what;
            }
        }
    }
}

// Pendulum k, swung for a while at its own rate, a and b, then owing 1 to 16 sub-steps. One has
// turned so often that its angle needs the reduction of large arguments.
std::vector<ChaosState::Pendulum> swung_pendulums(std::size_t count) {
    std::vector<ChaosState::Pendulum> pendulums;
    Rng rng{1};
    for (std::size_t k = 0; k < count; ++k) {
        const auto f = static_cast<float>(k);
        ChaosState state(ChaosKind::Pendulum, 1);
        for (int t = 0; t < 30 + 5 * static_cast<int>(k); ++t)
            state.step(tick(1.0f + 1.3f * f, 0.06f * f, 0.1f + 0.05f * f), rng);
        pendulums.push_back(as<ChaosState::Pendulum>(state));
    }
    pendulums[count / 2].theta1 += 3.0e6;
    return pendulums;
}

TEST(PendulumLanes, PendulumsIntegratedSideBySideMatchPendulumsIntegratedAlone) {
    for (const LaneIsa isa : isas()) {
        for (const std::size_t count : {2u, 3u, 4u, 7u, 16u}) {
            std::vector<ChaosState::Pendulum> alone = swung_pendulums(count);
            std::vector<ChaosState::Pendulum> together = swung_pendulums(count);
            std::vector<ChaosState::Pendulum*> lanes;
            std::vector<ChaosState::Pendulum::Due> due;
            for (std::size_t k = 0; k < count; ++k) {
                const ChaosInput in = tick(1.25f * static_cast<float>(k), 0.5f, 0.3f);
                alone[k].integrate(alone[k].advance(in));
                lanes.push_back(&together[k]);
                due.push_back(together[k].advance(in));
            }
            integrate_pendulums(lanes, due, isa);
            for (std::size_t k = 0; k < count; ++k) {
                const std::string what = "pendulum " + std::to_string(k) + " of " +
                                         std::to_string(count) + isa_name(isa);
                EXPECT_EQ(alone[k].theta1, together[k].theta1) << what;
                EXPECT_EQ(alone[k].theta2, together[k].theta2) << what;
                EXPECT_EQ(alone[k].omega1, together[k].omega1) << what;
                EXPECT_EQ(alone[k].omega2, together[k].omega2) << what;
            }
        }
    }
}

} // namespace
} // namespace zentrel
