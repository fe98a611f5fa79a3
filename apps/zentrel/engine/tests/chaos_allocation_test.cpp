// Creating, restarting and stepping chaos states happens on the audio thread, where nothing may
// allocate; the chaos work must add no allocation.
#include "allocation_counter.hpp"
#include "chaos_test_support.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <type_traits>

namespace zentrel {
namespace {

using testing::allocation_count;
using testing::tick;

// A state holds no pointers to anything it owns: copying it is copying its bytes.
static_assert(std::is_trivially_copyable_v<ChaosState>);

TEST(ChaosAllocation, CreatingRestartingAndSteppingAllocateNothing) {
    // The engine keeps one optional state per slot, inline.
    std::optional<ChaosState> slot;
    Rng rng{0x2545F491u};
    const long before = allocation_count();
    for (int k = 0; k <= 8; ++k) {
        slot.emplace(static_cast<ChaosKind>(k), 3);
        for (int i = 0; i < 20; ++i)
            (void)slot->step(tick(300.0f, 0.2f, 0.9f, 0.6f), rng);
        slot->restart(3);
        (void)slot->step(tick(1e30f, 0.2f, 0.9f), rng);
        slot.reset();
    }
    EXPECT_EQ(allocation_count() - before, 0);
}

} // namespace
} // namespace zentrel
