// Fields stepped side by side in lanes end with the same bits as fields stepped alone, whatever
// the number of fields, the steps each owes and the instruction set.
#include "chaos_test_support.hpp"
#include "zentrel/lattice_lanes.hpp"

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

TEST(LatticeLanes, FieldsSteppedSideBySideMatchFieldsSteppedAlone) {
    std::vector<LatticeLanes::Isa> isas{LatticeLanes::Isa::Sse2};
    if (LatticeLanes::best_isa() == LatticeLanes::Isa::Avx2)
        isas.push_back(LatticeLanes::Isa::Avx2);
    const auto lanes = std::make_unique<LatticeLanes>();
    for (const LatticeLanes::Isa isa : isas) {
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
                const std::string what = "field " + std::to_string(k) + " of " +
                                         std::to_string(count) +
                                         (isa == LatticeLanes::Isa::Avx2 ? " (AVX2)" : " (SSE2)");
                Lattice& one = as<Lattice>(alone[k].state);
                const auto now = one.current();
                const auto before = one.previous();
                const auto lane_now = fields[k]->current();
                const auto lane_before = fields[k]->previous();
                ASSERT_TRUE(std::equal(now.begin(), now.end(), lane_now.begin())) << what;
                ASSERT_TRUE(std::equal(before.begin(), before.end(), lane_before.begin())) << what;
                EXPECT_EQ(one.read(alone[k].next), fields[k]->read(together[k].next)) << what;
            }
        }
    }
}

} // namespace
} // namespace zentrel
