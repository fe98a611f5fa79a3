// The engine's own maths against a high-precision reference: the 64-bit-mantissa functions of the
// C library, whose error is far below one ulp of a double, over many arguments of the ranges the
// engine uses, and the special values.
#include "zentrel/lanes.hpp"
#include "zentrel/maths.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

// Vectors of four doubles are used only inside functions built for AVX2, as in the engine.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace zentrel {
namespace {

// Both constants feed the special-value checks and the vector argument list further down.
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// |got - want| in units in the last place of T at want.
template <class T>
long double ulps(T got, long double want) {
    // For want = 3.0, frexp returns 0.75 with e = 2, so for double one ulp is 2^(2 - 53) = 2^-51,
    // the spacing of doubles in [2, 4).
    int e = 0;
    std::frexp(want, &e);
    // Clamping at the type's smallest normal exponent keeps the unit at the subnormal spacing
    // (2^-1074 for double) for results below the normal range, rather than letting it shrink
    // further.
    e = std::max(e, std::numeric_limits<T>::min_exponent);
    return std::fabs(static_cast<long double>(got) - want) /
           std::ldexp(1.0L, e - std::numeric_limits<T>::digits);
}

// The largest error of `f` against `reference` over `count` arguments drawn evenly from
// [lo, hi] (for two arguments, the second from [lo2, hi2]).
struct Range {
    double lo;
    double hi;
};

// T is both the argument and the result type; the fixed seed makes every run draw the same
// arguments, so a failure repeats with the same worst case.
template <class T, class F, class R>
long double worst_error(F f, R reference, Range range, int count = 200000) {
    std::mt19937_64 draw(0x5EEDu);
    std::uniform_real_distribution<double> pick(range.lo, range.hi);
    long double worst = 0.0L;
    for (int i = 0; i < count; ++i) {
        // The drawn double is rounded to T first, so f and the reference judge the very same
        // argument; for float the reference therefore sees the float value, not the double that
        // was drawn.
        const auto x = static_cast<T>(pick(draw));
        worst = std::max(worst, ulps<T>(f(x), reference(static_cast<long double>(x))));
    }
    return worst;
}

template <class T, class F, class R>
long double worst_error2(F f, R reference, Range first, Range second, int count = 200000) {
    // Both coordinates come from one engine in turn, x then y, so changing one range changes
    // neither the other range's draws nor their order.
    std::mt19937_64 draw(0x5EEDu);
    std::uniform_real_distribution<double> pick_x(first.lo, first.hi);
    std::uniform_real_distribution<double> pick_y(second.lo, second.hi);
    long double worst = 0.0L;
    for (int i = 0; i < count; ++i) {
        const auto x = static_cast<T>(pick_x(draw));
        const auto y = static_cast<T>(pick_y(draw));
        worst = std::max(worst, ulps<T>(f(x, y), reference(static_cast<long double>(x),
                                                           static_cast<long double>(y))));
    }
    return worst;
}

// These wrappers pick the long double overloads of the standard functions, so each can be stored
// as a plain long double (*)(long double) pointer in the test tables.
long double ref_sin(long double x) {
    return std::sin(x);
}
long double ref_cos(long double x) {
    return std::cos(x);
}
long double ref_exp(long double x) {
    return std::exp(x);
}
long double ref_exp2(long double x) {
    return std::exp2(x);
}
long double ref_log(long double x) {
    return std::log(x);
}
long double ref_tanh(long double x) {
    return std::tanh(x);
}
long double ref_pow(long double x, long double y) {
    return std::pow(x, y);
}
long double ref_atan2(long double y, long double x) {
    return std::atan2(y, x);
}

// The reference functions are those of the build's C library; under the Windows build their
// long double versions are the x87 instructions, which are not accurate enough to judge by.
bool reference_is_accurate() {
#ifdef _WIN32
    return false;
#else
    return true;
#endif
}

TEST(Maths, DoubleFunctionsStayBelowOneUlp) {
    // Skipping reports the test as skipped rather than passed, so a build on such a platform shows
    // that these bounds went unchecked.
    if (!reference_is_accurate()) GTEST_SKIP() << "no accurate long double reference";
    struct Case {
        std::string name;
        double (*f)(double);
        long double (*reference)(long double);
        Range range;
    };
    // 2^20 times π/2 is about 1.647e6, the widest argument the wide sine and cosine cases draw.
    const double exact_limit = 0x1p20 * 1.5707963267948966;
    for (const Case& c : {
             // The wide ranges keep every result finite and normal: exp(709) is about 8.2e307 and
             // exp(-708) about 3.3e-308, and exp2 from -1020 to 1023 stays between 2^-1020 and
             // 2^1023.
             Case{"sin near 0", maths::sin, ref_sin, {-1e-3, 1e-3}},
             Case{"sin", maths::sin, ref_sin, {-10.0, 10.0}},
             Case{"sin wide", maths::sin, ref_sin, {-exact_limit, exact_limit}},
             Case{"cos", maths::cos, ref_cos, {-10.0, 10.0}},
             Case{"cos wide", maths::cos, ref_cos, {-exact_limit, exact_limit}},
             Case{"exp", maths::exp, ref_exp, {-1.0, 1.0}},
             Case{"exp wide", maths::exp, ref_exp, {-708.0, 709.0}},
             Case{"exp2", maths::exp2, ref_exp2, {-1.0, 1.0}},
             Case{"exp2 wide", maths::exp2, ref_exp2, {-1020.0, 1023.0}},
             Case{"log near 1", maths::log, ref_log, {0.5, 2.0}},
             Case{"log wide", maths::log, ref_log, {1e-300, 1e300}},
         }) {
        // An error below one ulp puts each result within one ulp of the exact value, although not
        // always on the nearer of the two neighbouring doubles.
        EXPECT_LT((worst_error<double>(c.f, c.reference, c.range)), 1.0L) << c.name;
    }
}

TEST(Maths, DoublePowStaysBelowOneUlpWhereTheEngineUsesIt) {
    if (!reference_is_accurate()) GTEST_SKIP() << "no accurate long double reference";
    // The pendulum raises numbers near 1 to powers near 50 and ratios up to 10^7 to small
    // powers; |y log x| stays below about 1 in both.
    const auto pow = [](double x, double y) { return maths::pow(x, y); };
    // At the top of this range, 60 × log 1.02 is about 1.19; in the second range, 0.06 × log 1e7
    // is about 0.97.
    EXPECT_LT((worst_error2<double>(pow, ref_pow, {0.99, 1.02}, {0.0, 60.0})), 1.0L);
    EXPECT_LT((worst_error2<double>(pow, ref_pow, {1e-6, 1e7}, {0.0, 0.06})), 1.0L);
}

TEST(Maths, FloatFunctionsAreRoundedOnceFromDouble) {
    if (!reference_is_accurate()) GTEST_SKIP() << "no accurate long double reference";
    struct Case {
        std::string name;
        float (*f)(float);
        long double (*reference)(long double);
        Range range;
    };
    for (const Case& c : {
             Case{"sin", maths::sin, ref_sin, {-7.0, 7.0}},
             Case{"sin wide", maths::sin, ref_sin, {-1e5, 1e5}},
             Case{"cos", maths::cos, ref_cos, {-7.0, 7.0}},
             Case{"cos wide", maths::cos, ref_cos, {-1e5, 1e5}},
             Case{"exp", maths::exp, ref_exp, {-87.0, 88.0}},
             Case{"exp2", maths::exp2, ref_exp2, {-126.0, 127.0}},
             Case{"tanh", maths::tanh, ref_tanh, {-10.0, 10.0}},
             Case{"tanh near 0", maths::tanh, ref_tanh, {-1e-4, 1e-4}},
         }) {
        // A float computed in double and rounded once is off by at most half a float ulp plus a
        // sliver of double error, so 0.51 allows just that and fails on any second rounding.
        EXPECT_LT((worst_error<float>(c.f, c.reference, c.range)), 0.51L) << c.name;
    }
    const auto pow = [](float x, float y) { return maths::pow(x, y); };
    // worst_error2 passes its first draw as the first argument, so here y comes from the first
    // range and x from the second.
    const auto atan2 = [](float y, float x) { return maths::atan2(y, x); };
    EXPECT_LT((worst_error2<float>(pow, ref_pow, {0.0, 1.0}, {0.25, 4.0})), 0.51L);
    EXPECT_LT((worst_error2<float>(atan2, ref_atan2, {-5.0, 5.0}, {-5.0, 5.0})), 0.51L);
}

TEST(Maths, LargeArgumentsStayInRange) {
    // Only the bound |result| <= 1 is checked here, not accuracy; the arguments reach far past the
    // ranges drawn above, up to near the largest double.
    for (const double x : {1e7, -3.5e9, 1e15, 1e300, -1.7e308}) {
        EXPECT_LE(std::fabs(maths::sin(x)), 1.0) << x;
        EXPECT_LE(std::fabs(maths::cos(x)), 1.0) << x;
    }
    for (const float x : {1e7f, -3.5e9f, 1e15f, 3e38f}) {
        EXPECT_LE(std::fabs(maths::sin(x)), 1.0f) << x;
        EXPECT_LE(std::fabs(maths::cos(x)), 1.0f) << x;
    }
}

TEST(Maths, SpecialValues) {
    EXPECT_TRUE(std::isnan(maths::sin(inf)));
    EXPECT_TRUE(std::isnan(maths::cos(-inf)));
    EXPECT_TRUE(std::isnan(maths::sin(nan)));
    EXPECT_EQ(maths::sin(0.0), 0.0);
    EXPECT_TRUE(std::signbit(maths::sin(-0.0)));
    EXPECT_EQ(maths::cos(0.0), 1.0);
    EXPECT_EQ(maths::exp(0.0), 1.0);
    EXPECT_EQ(maths::exp(-inf), 0.0);
    EXPECT_EQ(maths::exp(inf), inf);
    // exp(710) is about 2.2e308, past the largest double, so it overflows to infinity.
    EXPECT_EQ(maths::exp(710.0), inf);
    // exp(-746) is about 1e-324, below half of 2^-1074, so it rounds to zero rather than to the
    // smallest subnormal.
    EXPECT_EQ(maths::exp(-746.0), 0.0);
    EXPECT_TRUE(std::isnan(maths::exp(nan)));
    EXPECT_EQ(maths::exp2(3.0), 8.0);
    // 2^-1074 is the smallest subnormal double, so it must come out exactly.
    EXPECT_EQ(maths::exp2(-1074.0), 0x1p-1074);
    EXPECT_EQ(maths::exp2(1024.0), inf);
    EXPECT_EQ(maths::exp2(-1.0f), 0.5f);
    EXPECT_EQ(maths::exp2(200.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ(maths::log(1.0), 0.0);
    EXPECT_EQ(maths::log(0.0), -inf);
    EXPECT_TRUE(std::isnan(maths::log(-1.0)));
    EXPECT_EQ(maths::log(inf), inf);
    EXPECT_EQ(maths::pow(0.0f, 2.0f), 0.0f);
    EXPECT_EQ(maths::pow(1.0f, 3.7f), 1.0f);
    EXPECT_EQ(maths::pow(0.25f, 0.5f), 0.5f);
    EXPECT_EQ(maths::pow(7.0, 0.0), 1.0);
    EXPECT_EQ(maths::pow(0.7f, 1.0f), 0.7f);
    EXPECT_TRUE(std::isnan(maths::pow(-2.0, 0.5)));
    EXPECT_EQ(maths::tanh(0.0f), 0.0f);
    // 1 - tanh(30) is about 2e-26, far below half a float ulp under 1 (2^-25), so the result
    // rounds to exactly 1.
    EXPECT_EQ(maths::tanh(30.0f), 1.0f);
    EXPECT_EQ(maths::tanh(-std::numeric_limits<float>::infinity()), -1.0f);
    // tanh x = x - x^3/3 + ...; at 1e-30 the cubic term lies far below one ulp of x, so x comes
    // back unchanged.
    EXPECT_EQ(maths::tanh(1e-30f), 1e-30f);
    EXPECT_TRUE(std::isnan(maths::tanh(std::numeric_limits<float>::quiet_NaN())));
}

TEST(Maths, Atan2FollowsTheQuadrantsAndZeros) {
    constexpr float pi = 3.14159265f;
    struct Case {
        // Each expected value is a float built from the float constant pi, so the comparison needs
        // the library to return that same rounded float.
        float y, x, expected;
    };
    for (const Case c :
         {Case{0.0f, 1.0f, 0.0f}, Case{1.0f, 0.0f, pi / 2}, Case{0.0f, -1.0f, pi},
          Case{-0.0f, -1.0f, -pi}, Case{-1.0f, 0.0f, -pi / 2}, Case{1.0f, 1.0f, pi / 4},
          Case{-1.0f, -1.0f, -3 * pi / 4}, Case{0.0f, -0.0f, pi}, Case{-0.0f, 0.0f, -0.0f}}) {
        const float got = maths::atan2(c.y, c.x);
        EXPECT_EQ(got, c.expected) << "atan2(" << c.y << ", " << c.x << ")";
        // EXPECT_EQ treats -0 and +0 as equal, so the sign bit is checked on its own; atan2(+0,
        // -0) must give π and atan2(-0, +0) must give -0.
        EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << c.y << ", " << c.x;
    }
}

// sin and cos of the lanes of V, loaded from x.
template <class V>
[[gnu::always_inline]] inline void sin_cos(const double* x, double* s, double* c) {
    // memcpy loads the lanes without any alignment demand on x, and forced inlining compiles the
    // body under the target of the function that calls it, so the wide vector code is built for
    // AVX2 or AVX-512 there.
    V v;
    std::memcpy(&v, x, sizeof v);
    const V sv = maths::sin(v);
    const V cv = maths::cos(v);
    std::memcpy(s, &sv, sizeof sv);
    std::memcpy(c, &cv, sizeof cv);
}

void sin_cos_two(const double* x, double* s, double* c) {
    sin_cos<maths::Doubles2>(x, s, c);
}

// The target attribute lets this one function use AVX2 in a baseline build; it is called only
// after best_lane_isa shows more than SSE2.
[[gnu::target("avx2")]] void sin_cos_four(const double* x, double* s, double* c) {
    sin_cos<maths::Doubles4>(x, s, c);
}

[[gnu::target("avx512f")]] void sin_cos_eight(const double* x, double* s, double* c) {
    sin_cos<maths::Doubles8>(x, s, c);
}

TEST(Maths, VectorAndPairedSinAndCosGiveTheBitsOfTheDoubleForms) {
    const double args[] = {0.3, -2.6,  1e-30, -0.0,   3.0e6, -7.5e9,
                           nan, 1e300, 11.0,  -0.785, 2.1e5, inf};
    const auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    for (std::size_t i = 0; i < std::size(args); i += 4) {
        double s[4];
        double c[4];
        // Two calls of the two-lane form cover the same four arguments that the four-lane form
        // takes in one call.
        sin_cos_two(args + i, s, c);
        sin_cos_two(args + i + 2, s + 2, c + 2);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_TRUE(same(s[k], maths::sin(args[i + k]))) << "sin " << args[i + k];
            EXPECT_TRUE(same(c[k], maths::cos(args[i + k]))) << "cos " << args[i + k];
            const auto both = maths::sin_cos(args[i + k]);
            EXPECT_TRUE(same(both.sin, s[k]) && same(both.cos, c[k])) << "sin_cos " << args[i + k];
        }
        if (best_lane_isa() == LaneIsa::Sse2) continue;
        sin_cos_four(args + i, s, c);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_TRUE(same(s[k], maths::sin(args[i + k]))) << "sin (AVX2) " << args[i + k];
            EXPECT_TRUE(same(c[k], maths::cos(args[i + k]))) << "cos (AVX2) " << args[i + k];
        }
    }
    if (best_lane_isa() != LaneIsa::Avx512) return;
    // With twelve arguments this runs for i = 0 and i = 4, so the two eight-lane windows between
    // them cover every argument.
    for (std::size_t i = 0; i + 8 <= std::size(args); i += 4) {
        double s[8];
        double c[8];
        sin_cos_eight(args + i, s, c);
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_TRUE(same(s[k], maths::sin(args[i + k]))) << "sin (AVX-512) " << args[i + k];
            EXPECT_TRUE(same(c[k], maths::cos(args[i + k]))) << "cos (AVX-512) " << args[i + k];
        }
    }
}

TEST(Maths, FmodIsTheExactRemainder) {
    std::mt19937_64 draw(7);
    std::uniform_real_distribution<double> pick(-1e9, 1e9);
    // The negative divisor checks that the remainder takes its sign from x alone.
    for (const double y : {1.0, 4.0, 10000.0, 100000.0, 6.283185307179586, -3.3}) {
        for (int i = 0; i < 20000; ++i) {
            const double x = pick(draw);
            // The remainder is exact, so every correct library gives these same bits.
            ASSERT_EQ(maths::fmod(x, y), std::fmod(x, y)) << x << " by " << y;
            const auto xf = static_cast<float>(x);
            ASSERT_EQ(maths::fmod(xf, static_cast<float>(y)), std::fmod(xf, static_cast<float>(y)));
        }
    }
    // fmod(-4, 2) is an exact zero carrying the sign of x, so it must be -0.
    EXPECT_TRUE(std::signbit(maths::fmod(-4.0, 2.0)));
    // Every double of this size is an integer, so its remainder by 1 is exactly zero.
    EXPECT_EQ(maths::fmod(1e300, 1.0), 0.0);
    // A finite x divided by infinity leaves the remainder x itself.
    EXPECT_EQ(maths::fmod(5.5, inf), 5.5);
    EXPECT_TRUE(std::isnan(maths::fmod(inf, 2.0)));
    EXPECT_TRUE(std::isnan(maths::fmod(1.0, 0.0)));
}

} // namespace
} // namespace zentrel
