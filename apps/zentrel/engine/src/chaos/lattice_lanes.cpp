// The lattice step for several fields at once: point-major heights, one lane per field.
#include "zentrel/lattice_lanes.hpp"

#include "lattice_links.hpp"

#include <algorithm>
#include <cstring>

namespace zentrel {

namespace {

using chaos::links;
using chaos::next_height;

// The three height lists of a step: current, previous and the new heights. Which storage holds
// which changes from step to step.
struct Buffers {
    float* now;
    float* before;
    float* next;
};

using Floats4 = float __attribute__((vector_size(16)));
using Floats8 = float __attribute__((vector_size(32)));
using Doubles2 = double __attribute__((vector_size(16)));
using Doubles4 = double __attribute__((vector_size(32)));
using Ints4 = int __attribute__((vector_size(16)));
using Ints8 = int __attribute__((vector_size(32)));
using Floats16 = float __attribute__((vector_size(64)));
using Doubles8 = double __attribute__((vector_size(64)));
using Ints16 = int __attribute__((vector_size(64)));

// `most` simulation steps of L lanes, worked through in vectors V of w lanes (with w / 2
// doubles and w integers). Lane s takes
// steps[s] of them, with damping damps[s]; in the others it keeps its heights. The operations and
// their order per lane are those of `ChaosState::Lattice::simulate`.
template <class V, class Doubles, class Ints, std::size_t L>
[[gnu::always_inline]] inline void step_lanes(Buffers& buffers, const int* steps,
                                              const float* damps, int most) {
    constexpr std::size_t w = sizeof(V) / sizeof(float);
    static_assert(L % w == 0);
    constexpr std::size_t chunks = L / w;
    std::array<V, chunks> damp;
    std::memcpy(damp.data(), damps, sizeof damp);
    for (int k = 0; k < most; ++k) {
        float* __restrict now = buffers.now;
        float* __restrict before = buffers.before;
        float* __restrict next = buffers.next;
        // Two sums of w / 2 doubles for each vector of lanes.
        std::array<Doubles, 2 * chunks> sums{};
        // Each point's new heights from its own and its neighbours', summed in their order;
        // every vector of lanes in turn, so that their chains of additions overlap. (No lambda
        // here: the code must be compiled for the instruction set of the function it is in.)
        for (std::size_t i = 0; i < hex_points; ++i) {
            const std::uint32_t count = links[i].count;
            const float divisor = links[i].divisor;
#pragma GCC unroll 4
            for (std::size_t c = 0; c < chunks; ++c) {
                V height;
                V was;
                std::memcpy(&height, now + i * L + c * w, sizeof height);
                std::memcpy(&was, before + i * L + c * w, sizeof was);
                V gaps{};
                for (std::uint32_t j = 0; j < count; ++j) {
                    V neighbour;
                    std::memcpy(&neighbour, now + links[i].to[j] * L + c * w, sizeof neighbour);
                    gaps += neighbour - height;
                }
                const V v = height + (height - was) * damp[c] + gaps / divisor * 0.9f;
                std::memcpy(next + i * L + c * w, &v, sizeof v);
                if constexpr (w == 16) {
                    sums[2 * c] += __builtin_convertvector(
                        __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7), Doubles);
                    sums[2 * c + 1] += __builtin_convertvector(
                        __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15), Doubles);
                } else if constexpr (w == 8) {
                    sums[2 * c] +=
                        __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1, 2, 3), Doubles);
                    sums[2 * c + 1] +=
                        __builtin_convertvector(__builtin_shufflevector(v, v, 4, 5, 6, 7), Doubles);
                } else {
                    sums[2 * c] +=
                        __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1), Doubles);
                    sums[2 * c + 1] +=
                        __builtin_convertvector(__builtin_shufflevector(v, v, 2, 3), Doubles);
                }
            }
        }
        std::array<float, L> mean{};
        for (std::size_t c = 0; c < chunks; ++c) {
            for (std::size_t s = 0; s < w / 2; ++s) {
                mean[c * w + s] =
                    static_cast<float>(sums[2 * c][s] / static_cast<double>(hex_points));
                mean[c * w + w / 2 + s] =
                    static_cast<float>(sums[2 * c + 1][s] / static_cast<double>(hex_points));
            }
        }
        bool all_take_it = true;
        for (std::size_t s = 0; s < L; ++s)
            all_take_it = all_take_it && k < steps[s];
        if (all_take_it) {
            // The new heights less their mean become the current ones and the current ones the
            // previous: the three lists only change roles.
            for (std::size_t c = 0; c < L; c += w) {
                V shift;
                std::memcpy(&shift, mean.data() + c, sizeof shift);
                for (std::size_t i = 0; i < hex_points; ++i) {
                    V fresh;
                    std::memcpy(&fresh, next + i * L + c, sizeof fresh);
                    fresh -= shift;
                    std::memcpy(next + i * L + c, &fresh, sizeof fresh);
                }
            }
            buffers = {.now = next, .before = now, .next = before};
            continue;
        }
        // Lanes that take this step move on; the others keep their heights.
        for (std::size_t c = 0; c < L; c += w) {
            Ints owed;
            V shift;
            std::memcpy(&owed, steps + c, sizeof owed);
            std::memcpy(&shift, mean.data() + c, sizeof shift);
            const Ints active = k < owed;
            for (std::size_t i = 0; i < hex_points; ++i) {
                V old;
                V was;
                V fresh;
                std::memcpy(&old, now + i * L + c, sizeof old);
                std::memcpy(&was, before + i * L + c, sizeof was);
                std::memcpy(&fresh, next + i * L + c, sizeof fresh);
                const V kept = active ? old : was;
                const V moved = active ? fresh - shift : old;
                std::memcpy(before + i * L + c, &kept, sizeof kept);
                std::memcpy(now + i * L + c, &moved, sizeof moved);
            }
        }
    }
}

// Turns w vectors of w values (rows) into the w columns, in registers.
template <class V>
[[gnu::always_inline]] inline void transpose(std::array<V, sizeof(V) / sizeof(float)>& a) {
    if constexpr (sizeof(V) == 32) {
        std::array<V, 8> t;
        for (std::size_t k = 0; k < 8; k += 2) {
            t[k] = __builtin_shufflevector(a[k], a[k + 1], 0, 8, 1, 9, 4, 12, 5, 13);
            t[k + 1] = __builtin_shufflevector(a[k], a[k + 1], 2, 10, 3, 11, 6, 14, 7, 15);
        }
        std::array<V, 8> u;
        for (std::size_t k = 0; k < 8; k += 4) {
            u[k] = __builtin_shufflevector(t[k], t[k + 2], 0, 1, 8, 9, 4, 5, 12, 13);
            u[k + 1] = __builtin_shufflevector(t[k], t[k + 2], 2, 3, 10, 11, 6, 7, 14, 15);
            u[k + 2] = __builtin_shufflevector(t[k + 1], t[k + 3], 0, 1, 8, 9, 4, 5, 12, 13);
            u[k + 3] = __builtin_shufflevector(t[k + 1], t[k + 3], 2, 3, 10, 11, 6, 7, 14, 15);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            a[k] = __builtin_shufflevector(u[k], u[k + 4], 0, 1, 2, 3, 8, 9, 10, 11);
            a[k + 4] = __builtin_shufflevector(u[k], u[k + 4], 4, 5, 6, 7, 12, 13, 14, 15);
        }
    } else {
        const V t0 = __builtin_shufflevector(a[0], a[1], 0, 4, 1, 5);
        const V t1 = __builtin_shufflevector(a[0], a[1], 2, 6, 3, 7);
        const V t2 = __builtin_shufflevector(a[2], a[3], 0, 4, 1, 5);
        const V t3 = __builtin_shufflevector(a[2], a[3], 2, 6, 3, 7);
        a[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
        a[1] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
        a[2] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
        a[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
    }
}

inline constexpr std::array<float, hex_points> flat{};

// Copies one list of every field (current or previous heights) into the lanes, lane s holding
// field s (`into_lanes`), or back out of them. Lanes without a field are filled with zeros and
// never copied out. Blocks of w points of w fields are turned around in registers.
template <class V, std::size_t L>
[[gnu::always_inline]] inline void transfer(std::span<ChaosState::Lattice* const> fields,
                                            bool previous, float* lanes, bool into_lanes) {
    constexpr std::size_t w = sizeof(V) / sizeof(float);
    std::array<float*, L> list{};
    for (std::size_t s = 0; s < L; ++s) {
        list[s] = s < fields.size()
                      ? (previous ? fields[s]->previous() : fields[s]->current()).data()
                      : nullptr;
    }
    const auto field_list = [&](std::size_t s) -> const float* {
        return list[s] ? list[s] : flat.data();
    };
    std::size_t j = 0;
    for (; j + w <= hex_points; j += w) {
        for (std::size_t c = 0; c < L; c += w) {
            std::array<V, w> block;
            for (std::size_t k = 0; k < w; ++k) {
                if (into_lanes)
                    std::memcpy(&block[k], field_list(c + k) + j, sizeof(V));
                else
                    std::memcpy(&block[k], lanes + (j + k) * L + c, sizeof(V));
            }
            transpose(block);
            for (std::size_t k = 0; k < w; ++k) {
                if (into_lanes)
                    std::memcpy(lanes + (j + k) * L + c, &block[k], sizeof(V));
                else if (list[c + k])
                    std::memcpy(list[c + k] + j, &block[k], sizeof(V));
            }
        }
    }
    for (; j < hex_points; ++j) {
        for (std::size_t s = 0; s < L; ++s) {
            if (into_lanes)
                lanes[j * L + s] = field_list(s)[j];
            else if (list[s])
                list[s][j] = lanes[j * L + s];
        }
    }
}

// Lays the fields' heights out lane by lane (turning blocks of B around), runs the steps and
// gives the heights back.
template <class V, class Doubles, class Ints, std::size_t L, class B = V>
[[gnu::always_inline]] inline void run_lanes(std::span<ChaosState::Lattice* const> fields,
                                             Buffers buffers, const int* steps, const float* damps,
                                             int most) {
    transfer<B, L>(fields, false, buffers.now, true);
    transfer<B, L>(fields, true, buffers.before, true);
    step_lanes<V, Doubles, Ints, L>(buffers, steps, damps, most);
    transfer<B, L>(fields, false, buffers.now, false);
    transfer<B, L>(fields, true, buffers.before, false);
}

template <std::size_t L>
void run_sse2(std::span<ChaosState::Lattice* const> fields, Buffers buffers, const int* steps,
              const float* damps, int most) {
    run_lanes<Floats4, Doubles2, Ints4, L>(fields, buffers, steps, damps, most);
}

template <std::size_t L>
[[gnu::target("avx2")]] void run_avx2(std::span<ChaosState::Lattice* const> fields, Buffers buffers,
                                      const int* steps, const float* damps, int most) {
    run_lanes<Floats8, Doubles4, Ints8, L>(fields, buffers, steps, damps, most);
}

// Sixteen lanes in one vector; the layout is turned around in AVX2 blocks.
[[gnu::target("avx512f")]] void run_avx512(std::span<ChaosState::Lattice* const> fields,
                                           Buffers buffers, const int* steps, const float* damps,
                                           int most) {
    run_lanes<Floats16, Doubles8, Ints16, 16, Floats8>(fields, buffers, steps, damps, most);
}

template <std::size_t L>
void run(LaneIsa isa, std::span<ChaosState::Lattice* const> fields, std::array<int, 16>& steps,
         const std::array<float, 16>& damps, int most, Buffers buffers) {
    // Lanes without a field take every step, so that fields that all take a step can skip the
    // masking.
    for (std::size_t s = fields.size(); s < L; ++s)
        steps[s] = most;
    if constexpr (L == 16) {
        if (isa == LaneIsa::Avx512) {
            run_avx512(fields, buffers, steps.data(), damps.data(), most);
            return;
        }
    }
    // Four lanes fill only half an AVX2 vector: they run as SSE2; eight run as AVX2 on an AVX-512
    // processor too.
    if constexpr (L >= 8) {
        if (isa != LaneIsa::Sse2) {
            run_avx2<L>(fields, buffers, steps.data(), damps.data(), most);
            return;
        }
    }
    run_sse2<L>(fields, buffers, steps.data(), damps.data(), most);
}

} // namespace

void LatticeLanes::simulate(std::span<ChaosState::Lattice* const> fields,
                            std::span<const ChaosState::Lattice::Due> due, LaneIsa isa) {
    const std::size_t count = std::min(fields.size(), max_lanes);
    std::array<int, max_lanes> steps{};
    std::array<float, max_lanes> damps{};
    int most = 0;
    for (std::size_t s = 0; s < count; ++s) {
        steps[s] = due[s].steps;
        damps[s] = due[s].damp;
        most = std::max(most, steps[s]);
    }
    if (most == 0) return;
    // The narrowest lane count that holds every field.
    const auto used = fields.first(count);
    const Buffers buffers{.now = now_.data(), .before = before_.data(), .next = next_.data()};
    if (count <= 4)
        run<4>(isa, used, steps, damps, most, buffers);
    else if (count <= 8)
        run<8>(isa, used, steps, damps, most, buffers);
    else
        run<16>(isa, used, steps, damps, most, buffers);
}

} // namespace zentrel
