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
        // Point i's new heights from its own and its neighbours', summed in their order; every
        // vector of lanes in turn, so that their chains of additions overlap.
        const auto point = [&](std::size_t i, const auto& neighbour_of, std::uint32_t count,
                               float divisor) {
#pragma GCC unroll 4
            for (std::size_t c = 0; c < chunks; ++c) {
                V height;
                V was;
                std::memcpy(&height, now + i * L + c * w, sizeof height);
                std::memcpy(&was, before + i * L + c * w, sizeof was);
                V gaps{};
                for (std::uint32_t j = 0; j < count; ++j) {
                    V neighbour;
                    std::memcpy(&neighbour, now + neighbour_of(j) * L + c * w, sizeof neighbour);
                    gaps += neighbour - height;
                }
                const V v = height + (height - was) * damp[c] + gaps / divisor * 0.9f;
                std::memcpy(next + i * L + c * w, &v, sizeof v);
                if constexpr (w == 8) {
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
        };
        const auto edge = [&](std::size_t i) {
            point(
                i, [&](std::uint32_t j) { return std::size_t{links[i].to[j]}; }, links[i].count,
                links[i].divisor);
        };
        for (const chaos::Row& row : chaos::rows) {
            if (!row.inner) {
                for (std::size_t i = row.first; i < row.end; ++i)
                    edge(i);
                continue;
            }
            // Between a row's ends every point has its six neighbours at fixed offsets.
            edge(row.first);
            for (std::size_t i = row.first + 1; i + 1 < row.end; ++i) {
                point(
                    i,
                    [&](std::uint32_t j) {
                        return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) +
                                                        row.offsets[j]);
                    },
                    6, 6.0f);
            }
            edge(row.end - 1);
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

template <std::size_t L>
void step_sse2(Buffers& buffers, const int* steps, const float* damps, int most) {
    step_lanes<Floats4, Doubles2, Ints4, L>(buffers, steps, damps, most);
}

template <std::size_t L>
[[gnu::target("avx2")]] void step_avx2(Buffers& buffers, const int* steps, const float* damps,
                                       int most) {
    step_lanes<Floats8, Doubles4, Ints8, L>(buffers, steps, damps, most);
}

template <std::size_t L>
void step(LaneIsa isa, Buffers& buffers, const int* steps, const float* damps, int most) {
    // Four lanes fill only half an AVX2 vector: they run as SSE2.
    if constexpr (L >= 8) {
        if (isa == LaneIsa::Avx2) {
            step_avx2<L>(buffers, steps, damps, most);
            return;
        }
    }
    step_sse2<L>(buffers, steps, damps, most);
}

} // namespace

namespace {

// Lays the fields' heights out lane by lane, runs the steps and gives the heights back.
template <std::size_t L>
void run(LaneIsa isa, std::span<ChaosState::Lattice* const> fields, std::array<int, 16>& steps,
         const std::array<float, 16>& damps, int most, float* now, float* before, float* next) {
    const std::size_t count = fields.size();
    for (std::size_t s = 0; s < count; ++s) {
        const auto field_now = fields[s]->current();
        const auto field_before = fields[s]->previous();
        for (std::size_t i = 0; i < hex_points; ++i) {
            now[i * L + s] = field_now[i];
            before[i * L + s] = field_before[i];
        }
    }
    // Lanes without a field hold what the last call left there; they take every step, so that
    // fields that all take a step can skip the masking.
    for (std::size_t s = count; s < L; ++s)
        steps[s] = most;
    Buffers buffers{.now = now, .before = before, .next = next};
    step<L>(isa, buffers, steps.data(), damps.data(), most);
    for (std::size_t s = 0; s < count; ++s) {
        const auto field_now = fields[s]->current();
        const auto field_before = fields[s]->previous();
        for (std::size_t i = 0; i < hex_points; ++i) {
            field_now[i] = buffers.now[i * L + s];
            field_before[i] = buffers.before[i * L + s];
        }
    }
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
    if (count <= 4)
        run<4>(isa, used, steps, damps, most, now_.data(), before_.data(), next_.data());
    else if (count <= 8)
        run<8>(isa, used, steps, damps, most, now_.data(), before_.data(), next_.data());
    else
        run<16>(isa, used, steps, damps, most, now_.data(), before_.data(), next_.data());
}

} // namespace zentrel
