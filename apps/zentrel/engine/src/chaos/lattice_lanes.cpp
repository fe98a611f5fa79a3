// The lattice step for several fields at once: point-major heights, one lane per field.
#include "zentrel/lattice_lanes.hpp"

#include "lattice_links.hpp"
#include "transpose.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

// Vectors of eight or sixteen floats are passed only between functions inlined into code built
// for AVX2 or AVX-512.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace zentrel {

namespace {

using chaos::links;
using chaos::next_height;
using chaos::Row;
using chaos::rows;

// The two height lists of a step: current and previous. A step writes the new heights over the
// previous ones (each point reads only its own previous height), and the lists then swap roles.
struct Buffers {
    float* now;
    float* before;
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

// The doubles of a vector of floats.
template <class V>
struct Widen {
    typedef double type __attribute__((vector_size(2 * sizeof(V))));
};

// Adds one half of `wide`, from its element `first` on, to `sum`.
template <std::size_t first, class Half, class Wide, std::size_t... i>
[[gnu::always_inline]] inline void add_half(Half& sum, const Wide& wide,
                                            std::index_sequence<i...>) {
    sum += __builtin_shufflevector(wide, wide, (first + i)...);
}

// What one step of the lanes works with: the two lists, each vector of lanes' damping and
// whether its lanes take the step, and the running sums of the new heights (two vectors of
// w / 2 doubles per vector of lanes).
template <class V, class Doubles, class Ints, std::size_t L>
struct LaneStep {
    static constexpr std::size_t chunks = L / (sizeof(V) / sizeof(float));
    const float* now;
    float* before;
    const std::array<V, chunks>& damp;
    std::array<Ints, chunks> active;
    std::array<Doubles, 2 * chunks> sums{};
};

// The new heights of point i in the lanes of vector c from its height and the summed pull of
// its neighbours; lanes that do not take the step (`Masked`) keep their previous heights.
template <bool Masked, class V, class Doubles, class Ints, std::size_t L>
[[gnu::always_inline]] inline void finish_point(LaneStep<V, Doubles, Ints, L>& step, std::size_t i,
                                                std::size_t c, V height, V gaps, float divisor) {
    constexpr std::size_t w = sizeof(V) / sizeof(float);
    float* const at = step.before + i * L + c * w;
    V was;
    std::memcpy(&was, at, sizeof was);
    const V v = next_height(height, was, gaps, divisor, step.damp[c]);
    if constexpr (Masked) {
        const V kept = step.active[c] ? v : was;
        std::memcpy(at, &kept, sizeof kept);
    } else {
        std::memcpy(at, &v, sizeof v);
    }
}

// Adds the new heights of a row's points to the sums, in point order. (A lane that does not
// take the step adds its previous heights, a sum nobody reads.)
template <class V, class Doubles, class Ints, std::size_t L>
[[gnu::always_inline]] inline void add_row(LaneStep<V, Doubles, Ints, L>& step, const Row& row) {
    constexpr std::size_t w = sizeof(V) / sizeof(float);
    for (std::size_t i = row.first; i < row.end; ++i) {
#pragma GCC unroll 4
        for (std::size_t c = 0; c < L / w; ++c) {
            V v;
            std::memcpy(&v, step.before + i * L + c * w, sizeof v);
            // Widened whole, then halved: GCC then converts eight floats per instruction where
            // it can instead of four plus shuffles.
            const auto wide = __builtin_convertvector(v, typename Widen<V>::type);
            add_half<0>(step.sums[2 * c], wide, std::make_index_sequence<w / 2>());
            add_half<w / 2>(step.sums[2 * c + 1], wide, std::make_index_sequence<w / 2>());
        }
    }
}

// A point whose neighbours come from its neighbour list.
template <bool Masked, class V, class Doubles, class Ints, std::size_t L>
[[gnu::always_inline]] inline void linked_point(LaneStep<V, Doubles, Ints, L>& step,
                                                std::size_t i) {
    constexpr std::size_t w = sizeof(V) / sizeof(float);
    for (std::size_t c = 0; c < L / w; ++c) {
        V height;
        std::memcpy(&height, step.now + i * L + c * w, sizeof height);
        V gaps{};
        for (std::uint32_t j = 0; j < links[i].count; ++j) {
            V neighbour;
            std::memcpy(&neighbour, step.now + links[i].to[j] * L + c * w, sizeof neighbour);
            gaps += neighbour - height;
        }
        finish_point<Masked>(step, i, c, height, gaps, links[i].divisor);
    }
}

// One step of every lane over all points, in list order (the order of the sums). Between the
// ends of an inner row every point has its six neighbours at the row's fixed offsets.
template <bool Masked, class V, class Doubles, class Ints, std::size_t L>
[[gnu::always_inline]] inline void step_points(LaneStep<V, Doubles, Ints, L>& step) {
    constexpr std::size_t w = sizeof(V) / sizeof(float);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The sums take the row before this one: its new heights are long known by now, so
        // the chain of additions never waits for a point's own long chain of operations.
        if (r > 0) add_row(step, rows[r - 1]);
        const Row& row = rows[r];
        if (!row.inner) {
            for (std::size_t i = row.first; i < row.end; ++i)
                linked_point<Masked>(step, i);
            continue;
        }
        linked_point<Masked>(step, row.first);
        std::array<const float*, 6> around;
        for (std::size_t slot = 0; slot < 6; ++slot)
            around[slot] = step.now + row.offsets[slot] * static_cast<std::ptrdiff_t>(L);
        for (std::size_t i = row.first + 1; i + 1 < row.end; ++i) {
#pragma GCC unroll 4
            for (std::size_t c = 0; c < L / w; ++c) {
                V height;
                std::memcpy(&height, step.now + i * L + c * w, sizeof height);
                V gaps{};
                for (std::size_t slot = 0; slot < 6; ++slot) {
                    V neighbour;
                    std::memcpy(&neighbour, around[slot] + i * L + c * w, sizeof neighbour);
                    gaps += neighbour - height;
                }
                finish_point<Masked>(step, i, c, height, gaps, 6.0f);
            }
        }
        linked_point<Masked>(step, row.end - 1);
    }
    add_row(step, rows.back());
}

// `most` simulation steps of L lanes, worked through in vectors V of w lanes (with w / 2
// doubles and w integers). Lane s takes steps[s] of them, with damping damps[s]; in the others
// it keeps its heights. The operations and their order per lane are those of
// `ChaosState::Lattice::simulate`.
template <class V, class Doubles, class Ints, std::size_t L>
[[gnu::always_inline]] inline void step_lanes(Buffers& buffers, const int* steps,
                                              const float* damps, int most) {
    constexpr std::size_t w = sizeof(V) / sizeof(float);
    static_assert(L % w == 0);
    constexpr std::size_t chunks = L / w;
    std::array<V, chunks> damp;
    std::memcpy(damp.data(), damps, sizeof damp);
    std::array<Ints, chunks> owed;
    std::memcpy(owed.data(), steps, sizeof owed);
    for (int k = 0; k < most; ++k) {
        float* __restrict now = buffers.now;
        float* __restrict before = buffers.before;
        bool all_take_it = true;
        for (std::size_t s = 0; s < L; ++s)
            all_take_it = all_take_it && k < steps[s];
        LaneStep<V, Doubles, Ints, L> step{
            .now = now, .before = before, .damp = damp, .active = {}};
        for (std::size_t c = 0; c < chunks; ++c)
            step.active[c] = k < owed[c];
        if (all_take_it)
            step_points<false>(step);
        else
            step_points<true>(step);
        const auto& sums = step.sums;
        const auto& active = step.active;
        std::array<float, L> mean{};
        for (std::size_t c = 0; c < chunks; ++c) {
            for (std::size_t s = 0; s < w / 2; ++s) {
                mean[c * w + s] =
                    static_cast<float>(sums[2 * c][s] / static_cast<double>(hex_points));
                mean[c * w + w / 2 + s] =
                    static_cast<float>(sums[2 * c + 1][s] / static_cast<double>(hex_points));
            }
        }
        if (all_take_it) {
            // The new heights less their mean become the current ones and the current ones the
            // previous: the two lists only change roles.
            for (std::size_t c = 0; c < L; c += w) {
                V shift;
                std::memcpy(&shift, mean.data() + c, sizeof shift);
                for (std::size_t i = 0; i < hex_points; ++i) {
                    V fresh;
                    std::memcpy(&fresh, before + i * L + c, sizeof fresh);
                    fresh -= shift;
                    std::memcpy(before + i * L + c, &fresh, sizeof fresh);
                }
            }
            buffers = {.now = before, .before = now};
            continue;
        }
        // The lists change roles for every lane; in the lanes that did not take the step the
        // heights are swapped back, so that they keep them.
        for (std::size_t c = 0; c < chunks; ++c) {
            V shift;
            std::memcpy(&shift, mean.data() + c * w, sizeof shift);
            for (std::size_t i = 0; i < hex_points; ++i) {
                V old;
                V fresh;
                std::memcpy(&old, now + i * L + c * w, sizeof old);
                std::memcpy(&fresh, before + i * L + c * w, sizeof fresh);
                const V moved = active[c] ? fresh - shift : old;
                const V kept = active[c] ? old : fresh;
                std::memcpy(before + i * L + c * w, &moved, sizeof moved);
                std::memcpy(now + i * L + c * w, &kept, sizeof kept);
            }
        }
        buffers = {.now = before, .before = now};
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
    const Buffers buffers{.now = now_.data(), .before = before_.data()};
    if (count <= 4)
        run<4>(isa, used, steps, damps, most, buffers);
    else if (count <= 8)
        run<8>(isa, used, steps, damps, most, buffers);
    else
        run<16>(isa, used, steps, damps, most, buffers);
}

} // namespace zentrel
