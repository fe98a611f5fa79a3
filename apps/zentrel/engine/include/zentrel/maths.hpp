#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

// The engine's own mathematical functions. A platform's maths library may give another last bit
// than the next one (and glibc even picks other code on a processor with FMA), which would make
// the same patch send other MIDI on another machine. These functions use only IEEE additions,
// multiplications, divisions and comparisons, in a fixed order (the build never fuses them), so
// every x86-64 processor gives the same bits on Windows and on Linux.
//
// Accuracy against a high-precision reference (checked by the engine's tests):
//   double sin, cos: below 1 ulp for |x| < 2^20 pi/2; beyond, the argument is first reduced by
//     an exactly computed remainder of 2 pi (as a double), so the absolute error grows like
//     |x| 2^-54, and the result always stays in [-1, 1].
//   double exp, exp2: below 1 ulp where the result is a normal number.
//   double log: below 1 ulp. double pow (x >= 0): below 1 ulp + |y log x| 2^-52 ulps.
//   float sin, cos, exp, exp2, pow, tanh, atan2: computed in double and rounded once, so the
//     result is the correctly rounded one apart from rare halfway cases (below 0.51 ulp); sin
//     and cos use shorter polynomials, accurate to about 2^-37, which is all a float needs.
//   fmod: exact, as in IEEE.
// Special values follow the usual conventions: NaN in gives NaN out, sin and cos of an infinity
// give NaN, exp of -infinity gives 0, pow of a negative base gives NaN.
//
// The functions are written branch-light (both polynomials are evaluated and one is selected),
// so that a loop over several sources can run them side by side in vector registers.
namespace zentrel::maths {

// Two, four and eight doubles, one lane per source: sin and cos take them too. A function that
// takes four or eight is only ever inlined into code built for AVX2 or AVX-512, so its argument
// never crosses a call.
using Doubles2 = double __attribute__((vector_size(16)));
using Doubles4 = double __attribute__((vector_size(32)));
using Doubles8 = double __attribute__((vector_size(64)));

namespace detail {

inline constexpr double inf = std::numeric_limits<double>::infinity();
inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Adding and subtracting 1.5 x 2^52 rounds a double of magnitude below 2^51 to the nearest
// integer; the integer is then in the low bits of the sum.
inline constexpr double round_shift = 0x1.8p52;

inline double fabs(double x) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) & ~(std::uint64_t{1} << 63));
}
inline double copysign(double magnitude, double sign) {
    const std::uint64_t s = std::bit_cast<std::uint64_t>(sign) & (std::uint64_t{1} << 63);
    return std::bit_cast<double>(
        (std::bit_cast<std::uint64_t>(magnitude) & ~(std::uint64_t{1} << 63)) | s);
}
// The integer n of a sum n + round_shift (garbage, but defined, for a NaN).
inline std::int64_t shifted_integer(double shifted) {
    constexpr std::uint64_t mantissa = (std::uint64_t{1} << 52) - 1;
    return static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(shifted) & mantissa) -
           (std::int64_t{1} << 51);
}
// 2^k for -1022 <= k <= 1023.
inline double pow2(std::int64_t k) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
}
// x 2^k for any k in [-2100, 2100], in two exact steps when the result is normal.
inline double scale2(double x, std::int64_t k) {
    k = k < -2100 ? -2100 : (k > 2100 ? 2100 : k);
    const std::int64_t half = k / 2;
    const double a = pow2(half < -1022 ? -1022 : (half > 1023 ? 1023 : half));
    const std::int64_t rest = k - half;
    const double b = pow2(rest < -1022 ? -1022 : (rest > 1023 ? 1023 : rest));
    return x * a * b;
}
// The unbiased binary exponent of a normal double.
inline std::int64_t exponent(double x) {
    return static_cast<std::int64_t>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7FF) - 1023;
}

// ln 2 in two parts: 32 bits, whose products with integers up to 2^21 are exact, and the rest.
inline constexpr double ln2_hi = 6.93147180369123816490e-01;
inline constexpr double ln2_lo = 1.90821492927058770002e-10;
// ln 2 rounded to double, and what it leaves out.
inline constexpr double ln2 = 6.93147180559945286227e-01;
inline constexpr double ln2_tail = 2.319046813846299558e-17;

// x + correction as n ln 2 + (hi - lo) with |hi - lo| <= 0.35 (for |x| below 1500).
struct Ln2Reduced {
    double hi;
    double lo;
    std::int64_t n;
};

inline Ln2Reduced reduce_ln2(double x, double correction) {
    constexpr double inv_ln2 = 1.44269504088896338700e+00;
    const double shifted = x * inv_ln2 + round_shift;
    const double n = shifted - round_shift;
    return {x - n * ln2_hi, n * ln2_lo - correction, shifted_integer(shifted)};
}

// exp(hi - lo) - 1 for |hi - lo| <= 0.35, with lo a small correction of hi.
inline double expm1_kernel(double hi, double lo) {
    constexpr double p1 = 1.66666666666666019037e-01;
    constexpr double p2 = -2.77777777770155933842e-03;
    constexpr double p3 = 6.61375632143793436117e-05;
    constexpr double p4 = -1.65339022054652515390e-06;
    constexpr double p5 = 4.13813679705723846039e-08;
    const double r = hi - lo;
    const double z = r * r;
    const double c = r - z * (p1 + z * (p2 + z * (p3 + z * (p4 + z * p5))));
    return hi - (lo - (r * c) / (2.0 - c));
}

// x rounded toward zero.
inline double trunc(double x) {
    // Below 2^52 the conversion to an integer truncates exactly; above, x is an integer.
    return fabs(x) < 0x1p52 ? copysign(static_cast<double>(static_cast<std::int64_t>(x)), x) : x;
}

// The exact remainder of x after truncated division by y.
inline double exact_fmod(double x, double y) {
    const double ay = fabs(y);
    const std::uint64_t y_bits = std::bit_cast<std::uint64_t>(ay);
    const std::uint64_t y_exponent = y_bits >> 52;
    if (y_exponent == 0 || y_exponent == 0x7FF) {
        if (ay == 0.0 || ay != ay) return nan;
        if (ay == inf) return fabs(x) < inf ? x : nan;
    }
    // A power of two: the quotient, its truncation and the product are all exact. Where 1 / ay
    // is a normal number it is exact too, and multiplying by it gives the quotient's very bits.
    if ((y_bits & ((std::uint64_t{1} << 52) - 1)) == 0 && y_exponent != 0) {
        const double quotient =
            y_exponent < 2046 ? x * std::bit_cast<double>((2046 - y_exponent) << 52) : x / ay;
        return copysign(x - trunc(quotient) * ay, x);
    }
    double r = fabs(x);
    if (!(r < inf)) return nan;
    while (r >= ay) {
        // The largest ay x 2^k not above r; taking it away is exact, since it lies in (r/2, r].
        // (The exponent of a subnormal ay reads too low, so the halving may take a few rounds.)
        double s = scale2(ay, exponent(r) - exponent(ay));
        while (s > r)
            s *= 0.5;
        r -= s;
    }
    return copysign(r, x);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

using Bits2 = std::uint64_t __attribute__((vector_size(16)));
using Bits4 = std::uint64_t __attribute__((vector_size(32)));
using Bits8 = std::uint64_t __attribute__((vector_size(64)));

// The bits of a double, or of each lane.
inline std::uint64_t bits_of(double x) {
    return std::bit_cast<std::uint64_t>(x);
}
[[gnu::always_inline]] inline Bits2 bits_of(Doubles2 x) {
    return reinterpret_cast<Bits2>(x);
}
[[gnu::always_inline]] inline Bits4 bits_of(Doubles4 x) {
    return reinterpret_cast<Bits4>(x);
}
[[gnu::always_inline]] inline Bits8 bits_of(Doubles8 x) {
    return reinterpret_cast<Bits8>(x);
}

// |x| for a double or each lane.
template <class T>
[[gnu::always_inline]] inline T abs_of(T x) {
    if constexpr (std::is_same_v<T, double>)
        return fabs(x);
    else
        return reinterpret_cast<T>(bits_of(x) & ~(std::uint64_t{1} << 63));
}

// Arguments beyond 2^20 pi/2 are first replaced by their exact remainder of the double nearest
// 2 pi, so that the reduction below, exact only up to there, keeps its bounds.
template <class T>
[[gnu::always_inline]] inline T bring_near(T x) {
    constexpr double exact_limit = 0x1p20 * 1.5707963267948966;
    constexpr double two_pi = 6.283185307179586;
    if constexpr (std::is_same_v<T, double>) {
        if (!(fabs(x) < exact_limit) && fabs(x) < inf) x = exact_fmod(x, two_pi);
    } else {
        for (std::size_t i = 0; i < sizeof(T) / sizeof(double); ++i) {
            if (!(fabs(x[i]) < exact_limit) && fabs(x[i]) < inf) x[i] = exact_fmod(x[i], two_pi);
        }
    }
    return x;
}

// x as its nearest multiple of pi/2 (quadrant: its low two bits) and the rest hi + lo
// (|hi| <= pi/4 + tiny). pi/2 is taken in three pieces of 33 bits (whose products with integers
// below 2^20 are exact) and a tail, and the pieces are subtracted with their rounding errors kept.
template <class T>
struct Reduced {
    T hi;
    T lo;
    decltype(bits_of(T{})) quadrant;
};

template <class T>
[[gnu::always_inline]] inline Reduced<T> reduce_half_pi(T x) {
    constexpr double inv_pio2 = 6.36619772367581382433e-01;
    constexpr double pio2_1 = 1.57079632673412561417e+00;
    constexpr double pio2_2 = 6.07710050630396597660e-11;
    constexpr double pio2_3 = 2.02226624871116645580e-21;
    constexpr double pio2_3t = 8.47842766036889956997e-32;
    x = bring_near(x);
    const T shifted = x * inv_pio2 + round_shift;
    const T n = shifted - round_shift;
    const T r0 = x - n * pio2_1;
    const T w1 = n * pio2_2;
    const T s1 = r0 - w1;
    const T b1 = s1 - r0;
    const T e1 = (r0 - (s1 - b1)) + (-w1 - b1);
    const T w2 = n * pio2_3;
    const T s2 = s1 - w2;
    const T b2 = s2 - s1;
    const T e2 = (s1 - (s2 - b2)) + (-w2 - b2);
    const T tail = (e1 + e2) - n * pio2_3t;
    const T hi = s2 + tail;
    return {hi, tail - (hi - s2), bits_of(shifted) & 3u};
}

// sin(x + y) for |x| <= pi/4, y a small correction of x.
template <class T>
[[gnu::always_inline]] inline T sin_kernel(T x, T y) {
    constexpr double s1 = -1.66666666666666324348e-01;
    constexpr double s2 = 8.33333333332248946124e-03;
    constexpr double s3 = -1.98412698298579493134e-04;
    constexpr double s4 = 2.75573137070700676789e-06;
    constexpr double s5 = -2.50507602534068634195e-08;
    constexpr double s6 = 1.58969099521155010221e-10;
    const T z = x * x;
    const T v = z * x;
    const T r = s2 + z * (s3 + z * (s4 + z * (s5 + z * s6)));
    return x - ((z * (0.5 * y - v * r) - y) - v * s1);
}

// cos(x + y) for |x| <= pi/4, y a small correction of x.
template <class T>
[[gnu::always_inline]] inline T cos_kernel(T x, T y) {
    constexpr double c1 = 4.16666666666666019037e-02;
    constexpr double c2 = -1.38888888888741095749e-03;
    constexpr double c3 = 2.48015872894767294178e-05;
    constexpr double c4 = -2.75573143513906633035e-07;
    constexpr double c5 = 2.08757232129817482790e-09;
    constexpr double c6 = -1.13596475577881948265e-11;
    const T z = x * x;
    const T w = z * z;
    const T r = z * (c1 + z * (c2 + z * c3)) + w * w * (c4 + z * (c5 + z * c6));
    const T hz = 0.5 * z;
    const T one_less = 1.0 - hz;
    return one_less + (((1.0 - one_less) - hz) + (z * r - x * y));
}

// The value of quadrant q (0..3) of sin, given sin and cos of the reduced argument.
template <class T, class Q>
[[gnu::always_inline]] inline T by_quadrant(Q q, T s, T c) {
    const T v = (q & 1u) != 0 ? c : s;
    return (q & 2u) != 0 ? -v : v;
}

template <class T>
[[gnu::always_inline]] inline T sin_of(T x) {
    const Reduced<T> r = reduce_half_pi(x);
    const T v = by_quadrant(r.quadrant, sin_kernel(r.hi, r.lo), cos_kernel(r.hi, r.lo));
    // Below 2^-27 sin x rounds to x, whose sign a zero keeps.
    return abs_of(x) < 0x1p-27 ? x : v;
}

template <class T>
[[gnu::always_inline]] inline T cos_of(T x) {
    const Reduced<T> r = reduce_half_pi(x);
    return by_quadrant(r.quadrant + 1u, sin_kernel(r.hi, r.lo), cos_kernel(r.hi, r.lo));
}

// sin x and cos x from one reduction: the same bits as sin_of and cos_of.
template <class T>
struct SinCos {
    T sin;
    T cos;
};

template <class T>
[[gnu::always_inline]] inline SinCos<T> sin_cos_of(T x) {
    const Reduced<T> r = reduce_half_pi(x);
    const T s = sin_kernel(r.hi, r.lo);
    const T c = cos_kernel(r.hi, r.lo);
    return {abs_of(x) < 0x1p-27 ? x : by_quadrant(r.quadrant, s, c),
            by_quadrant(r.quadrant + 1u, s, c)};
}

#pragma GCC diagnostic pop

// For float results: x as its nearest multiple of pi/2 and the rest, in double. pi/2 in two
// pieces (25 bits, whose products with integers below 2^28 are exact, and the rest) leaves an
// error far below a float's last bit.
struct FloatReduced {
    double r;
    std::uint64_t quadrant;
};

inline FloatReduced reduce_half_pi_for_float(double x) {
    constexpr double inv_pio2 = 6.36619772367581382433e-01;
    constexpr double pio2_1 = 1.57079631090164184570e+00;
    constexpr double pio2_1t = 1.58932547735281966916e-08;
    constexpr double exact_limit = 0x1p28 * 1.5707963267948966;
    if (!(fabs(x) < exact_limit) && fabs(x) < inf) x = exact_fmod(x, 6.283185307179586);
    const double shifted = x * inv_pio2 + round_shift;
    const double n = shifted - round_shift;
    return {(x - n * pio2_1) - n * pio2_1t, bits_of(shifted) & 3u};
}

// sin x and cos x for |x| <= pi/4 to about 2^-37 relative: enough for a float result.
inline double sin_kernel_for_float(double x) {
    constexpr double s1 = -0x15555554cbac77.0p-55;
    constexpr double s2 = 0x111110896efbb2.0p-59;
    constexpr double s3 = -0x1a00f9e2cae774.0p-65;
    constexpr double s4 = 0x16cd878c3b46a7.0p-71;
    const double z = x * x;
    const double w = z * z;
    const double r = s3 + z * s4;
    const double s = z * x;
    return (x + s * (s1 + z * s2)) + s * w * r;
}

inline double cos_kernel_for_float(double x) {
    constexpr double c0 = -0x1ffffffd0c5e81.0p-54;
    constexpr double c1 = 0x155553e1053a42.0p-57;
    constexpr double c2 = -0x16c087e80f1e27.0p-62;
    constexpr double c3 = 0x199342e0ee5069.0p-68;
    const double z = x * x;
    const double w = z * z;
    const double r = c2 + z * c3;
    return ((1.0 + z * c0) + w * c1) + (w * z) * r;
}

// sin(q pi/2 + x) for |x| <= pi/4: only the one kernel the quadrant needs is computed.
inline double sin_of_quadrant_for_float(std::uint64_t q, double x) {
    const double v = (q & 1u) != 0 ? cos_kernel_for_float(x) : sin_kernel_for_float(x);
    return (q & 2u) != 0 ? -v : v;
}

// log x as an unevaluated sum hi + lo, for finite x > 0 (normal): k ln 2 + log m with m in
// [sqrt(1/2), sqrt(2)). The large parts k ln 2 (ln 2 in 32 bits, so the product is exact) and
// m - 1 are added with their rounding error kept, so that pow can raise to large powers.
struct Sum {
    double hi;
    double lo;
};

inline Sum log_positive(double x) {
    constexpr double lg1 = 6.666666666666735130e-01;
    constexpr double lg2 = 3.999999999940941908e-01;
    constexpr double lg3 = 2.857142874366239149e-01;
    constexpr double lg4 = 2.222219843214978396e-01;
    constexpr double lg5 = 1.818357216161805012e-01;
    constexpr double lg6 = 1.531383769920937332e-01;
    constexpr double lg7 = 1.479819860511658591e-01;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    // Exponent chosen so that the mantissa m lies in [sqrt(1/2), sqrt(2)).
    const std::uint64_t shifted = bits + (0x3FF0000000000000ull - 0x3FE6A09E667F3BCDull);
    const std::int64_t k = static_cast<std::int64_t>(shifted >> 52) - 1023;
    const double m = std::bit_cast<double>(bits - (static_cast<std::uint64_t>(k) << 52));
    const double f = m - 1.0;
    const double hfsq = 0.5 * f * f;
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double t1 = w * (lg2 + w * (lg4 + w * lg6));
    const double t2 = z * (lg1 + w * (lg3 + w * (lg5 + w * lg7)));
    const double r = t2 + t1;
    const auto dk = static_cast<double>(k);
    const double big = dk * ln2_hi;
    const double small = (s * (hfsq + r) + dk * ln2_lo) - hfsq;
    // big + f with its rounding error (two-sum), then the small part.
    const double sum = big + f;
    const double back = sum - big;
    const double error = (big - (sum - back)) + (f - back);
    const double lo = error + small;
    const double hi = sum + lo;
    return {hi, lo - (hi - sum)};
}

// atan x for finite or infinite x >= 0 (or NaN).
inline double atan_nonnegative(double x) {
    constexpr double at[] = {
        3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
        -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
        6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
        -3.65315727442169155270e-02, 1.62858201153657823623e-02};
    constexpr double at_hi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                9.82793723247329054082e-01, 1.57079632679489655800e+00};
    constexpr double at_lo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                1.39033110312309984516e-17, 6.12323399573676603587e-17};
    // Moves x near 0 around one of four known points: atan(x) = atan(c) + atan(t).
    int id = -1;
    double t = x;
    if (x >= 2.4375) {
        id = 3;
        t = -1.0 / x;
    } else if (x >= 1.1875) {
        id = 2;
        t = (x - 1.5) / (1.0 + 1.5 * x);
    } else if (x >= 0.6875) {
        id = 1;
        t = (x - 1.0) / (x + 1.0);
    } else if (x >= 0.4375) {
        id = 0;
        t = (2.0 * x - 1.0) / (2.0 + x);
    }
    const double z = t * t;
    const double w = z * z;
    const double s1 =
        z * (at[0] + w * (at[2] + w * (at[4] + w * (at[6] + w * (at[8] + w * at[10])))));
    const double s2 = w * (at[1] + w * (at[3] + w * (at[5] + w * (at[7] + w * at[9]))));
    if (id < 0) return t - t * (s1 + s2);
    return at_hi[id] - ((t * (s1 + s2) - at_lo[id]) - t);
}

// x as hi + lo with 26 bits in hi, so that products of two halves are exact (Veltkamp).
inline Sum split(double x) {
    constexpr double factor = 134217729.0; // 2^27 + 1
    const double c = factor * x;
    const double hi = c - (c - x);
    return {hi, x - hi};
}

// exp(x + correction), for a correction far below x's last bit.
inline double exp_with(double x, double correction) {
    // Beyond these the result is infinite or 0 anyway; NaN passes.
    x = x < -1100.0 ? -1100.0 : (x > 1100.0 ? 1100.0 : x);
    const Ln2Reduced r = reduce_ln2(x, correction);
    return scale2(1.0 + expm1_kernel(r.hi, r.lo), r.n);
}

} // namespace detail

// The exact remainder of x after truncated division by y; its sign follows x.
inline double fmod(double x, double y) {
    return detail::exact_fmod(x, y);
}
inline float fmod(float x, float y) {
    return static_cast<float>(detail::exact_fmod(x, y));
}

inline double sin(double x) {
    return detail::sin_of(x);
}
inline double cos(double x) {
    return detail::cos_of(x);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
// Lane by lane the same bits as the double forms.
[[gnu::always_inline]] inline Doubles2 sin(Doubles2 x) {
    return detail::sin_of(x);
}
[[gnu::always_inline]] inline Doubles2 cos(Doubles2 x) {
    return detail::cos_of(x);
}
[[gnu::always_inline]] inline Doubles4 sin(Doubles4 x) {
    return detail::sin_of(x);
}
[[gnu::always_inline]] inline Doubles4 cos(Doubles4 x) {
    return detail::cos_of(x);
}
[[gnu::always_inline]] inline Doubles8 sin(Doubles8 x) {
    return detail::sin_of(x);
}
[[gnu::always_inline]] inline Doubles8 cos(Doubles8 x) {
    return detail::cos_of(x);
}
template <class T>
[[gnu::always_inline]] inline detail::SinCos<T> sin_cos(T x) {
    return detail::sin_cos_of(x);
}
#pragma GCC diagnostic pop

inline double exp(double x) {
    return detail::exp_with(x, 0.0);
}

inline double exp2(double x) {
    // Exact, and common: a rate or a curve at its middle setting.
    if (x == 0.0) return 1.0;
    x = x < -1100.0 ? -1100.0 : (x > 1100.0 ? 1100.0 : x);
    const double shifted = x + detail::round_shift;
    const double n = shifted - detail::round_shift;
    const double f = x - n; // exact, |f| <= 1/2
    // f ln 2 as an unevaluated sum p + e, the product's rounding error found by splitting.
    const double p = f * detail::ln2;
    const detail::Sum fs = detail::split(f);
    const detail::Sum ls = detail::split(detail::ln2);
    const double e = (((fs.hi * ls.hi - p) + fs.hi * ls.lo) + fs.lo * ls.hi) + fs.lo * ls.lo +
                     f * detail::ln2_tail;
    return detail::scale2(1.0 + detail::expm1_kernel(p, -e), detail::shifted_integer(shifted));
}

inline double log(double x) {
    if (x != x || x < 0.0) return detail::nan;
    if (x == 0.0) return -detail::inf;
    if (!(x < detail::inf)) return x;
    // A subnormal x is brought into the normal range first.
    const bool tiny = x < 0x1p-1022;
    const detail::Sum v = detail::log_positive(tiny ? x * 0x1p54 : x);
    return tiny ? v.hi - 54.0 * detail::ln2 : v.hi;
}

// x^y for x >= 0 (a negative x gives NaN); x^0 is 1 and x^1 is x.
inline double pow(double x, double y) {
    if (y == 0.0) return 1.0;
    if (x != x || x < 0.0) return detail::nan;
    // Exact, and common: a curve at its straight setting.
    if (y == 1.0) return x;
    if (x == 0.0 || !(x < detail::inf)) return exp(y * log(x));
    const bool tiny = x < 0x1p-1022;
    detail::Sum l = detail::log_positive(tiny ? x * 0x1p54 : x);
    if (tiny) l = {l.hi - 54.0 * detail::ln2, l.lo};
    // y (hi + lo), the product's rounding error found by splitting both factors.
    const double p = y * l.hi;
    const detail::Sum ys = detail::split(y);
    const detail::Sum hs = detail::split(l.hi);
    const double e = (((ys.hi * hs.hi - p) + ys.hi * hs.lo) + ys.lo * hs.hi) + ys.lo * hs.lo;
    return detail::exp_with(p, e + y * l.lo);
}

inline float sin(float x) {
    const detail::FloatReduced r = detail::reduce_half_pi_for_float(x);
    return static_cast<float>(detail::sin_of_quadrant_for_float(r.quadrant, r.r));
}
inline float cos(float x) {
    const detail::FloatReduced r = detail::reduce_half_pi_for_float(x);
    return static_cast<float>(detail::sin_of_quadrant_for_float(r.quadrant + 1u, r.r));
}
inline float exp(float x) {
    return static_cast<float>(exp(static_cast<double>(x)));
}
inline float exp2(float x) {
    return static_cast<float>(exp2(static_cast<double>(x)));
}
inline float pow(float x, float y) {
    return static_cast<float>(pow(static_cast<double>(x), static_cast<double>(y)));
}

inline float tanh(float x) {
    // tanh |x| = e / (e + 2) with e = exp(2|x|) - 1, computed without cancellation as
    // 2^n (exp(r) - 1) + (2^n - 1). From |x| = 20 on the result rounds to 1.
    double y = 2.0 * detail::fabs(static_cast<double>(x));
    y = y > 40.0 ? 40.0 : y;
    const detail::Ln2Reduced r = detail::reduce_ln2(y, 0.0);
    const double scale = detail::pow2(r.n);
    const double e = scale * detail::expm1_kernel(r.hi, r.lo) + (scale - 1.0);
    return static_cast<float>(detail::copysign(e / (e + 2.0), static_cast<double>(x)));
}

inline float atan2(float y, float x) {
    constexpr double pi = 3.14159265358979311600e+00;
    const double ax = detail::fabs(static_cast<double>(x));
    const double ay = detail::fabs(static_cast<double>(y));
    if (x != x || y != y) return std::numeric_limits<float>::quiet_NaN();
    double a;
    if (ay == 0.0 && ax == 0.0)
        a = 0.0;
    else if (ay == detail::inf && ax == detail::inf)
        a = pi / 4.0;
    else
        a = detail::atan_nonnegative(ay / ax);
    if (std::bit_cast<std::uint32_t>(x) >> 31) a = pi - a;
    return static_cast<float>(detail::copysign(a, static_cast<double>(y)));
}

} // namespace zentrel::maths
