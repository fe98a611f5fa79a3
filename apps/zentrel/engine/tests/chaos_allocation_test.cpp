// Creating, restarting and stepping chaos states happens on the audio thread, where nothing may
// allocate. Every allocation of this program is counted; the chaos work must add none.
#include "chaos_test_support.hpp"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <optional>
#include <type_traits>

namespace {
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace zentrel {
namespace {

using testing::tick;

// A state holds no pointers to anything it owns: copying it is copying its bytes.
static_assert(std::is_trivially_copyable_v<ChaosState>);

TEST(ChaosAllocation, CreatingRestartingAndSteppingAllocateNothing) {
    // The engine keeps one optional state per slot, inline.
    std::optional<ChaosState> slot;
    Rng rng{0x2545F491u};
    const long before = allocations.load();
    for (int k = 0; k <= 8; ++k) {
        slot.emplace(static_cast<ChaosKind>(k), 3);
        for (int i = 0; i < 20; ++i)
            (void)slot->step(tick(300.0f, 0.2f, 0.9f, 0.6f), rng);
        slot->restart(3);
        (void)slot->step(tick(1e30f, 0.2f, 0.9f), rng);
        slot.reset();
    }
    EXPECT_EQ(allocations.load() - before, 0);
}

} // namespace
} // namespace zentrel
