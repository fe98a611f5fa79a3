// Every engine call computes in the engine's own floating-point mode and leaves the calling
// thread's mode as it found it.
#include "engine_test_support.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <xmmintrin.h>

namespace zentrel {
namespace {

using namespace testing;

// The control bits of the thread's mode (rounding, flush-to-zero, denormals-are-zero, masks),
// without the flags that record exceptions.
unsigned int control_bits() {
    return _mm_getcsr() & ~0x3Fu;
}

TEST(EngineFloatMode, EveryEngineCallGivesTheHostModeBack) {
    const unsigned int original = _mm_getcsr();
    // Rounding toward zero with flush-to-zero and denormals-are-zero: a mode no engine call may
    // leave changed.
    const unsigned int host = 0x1F80u | 0x6000u | 0x8000u | 0x0040u;
    auto e = engine(patch({source(Shape{Shape::Field{Motion::Rain}}, hz(300.0f))}));
    auto events = std::make_unique<EventList>();
    struct Call {
        std::string name;
        std::function<void()> run;
    };
    for (const Call& call : {
             Call{"new", [&] { e = engine(patch({source(Shape{Shape::Pendulum{}})})); }},
             Call{"set_patch", [&] { e->set_patch(patch({source(Shape{Shape::Sine{}})})); }},
             Call{"reset", [&] { e->reset(); }},
             Call{"step", [&] { e->step(20, HostTransport{}, *events); }},
         }) {
        _mm_setcsr(host);
        call.run();
        const unsigned int after = control_bits();
        _mm_setcsr(original);
        EXPECT_EQ(after, host & ~0x3Fu) << call.name;
    }
}

} // namespace
} // namespace zentrel
