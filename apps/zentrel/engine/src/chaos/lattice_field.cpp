// The rain and wave fields: a damped wave equation on the hexagonal lattice. Rain drops dents at
// random points, wave lifts a band along one edge; four probe points read the surface.
#include "chaos_common.hpp"
#include "lattice_links.hpp"
#include "zentrel/chaos.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace zentrel {

namespace {

using chaos::links;
using chaos::next_height;
using chaos::probe_cx;
using chaos::probe_cy;
using chaos::Row;
using chaos::rows;

constexpr int max_steps_per_tick = 6;
constexpr float steps_per_second_per_hz = 40.0f;

using Floats4 = float __attribute__((vector_size(16)));

// Where a drop splashes: its point and the point's neighbours lie in three runs of four
// consecutive points (the point between its row neighbours, and two neighbours each in the rows
// above and below), so that a drop lands as three four-wide subtractions in each list. Each run
// holds the dent each of its points takes in the current heights; a point that the drop does not
// touch, or that an earlier run already covers, takes 0: taking 0 away changes nothing (no height
// is subnormal, as the engine flushes them to zero). Every point gets its dents in drop order, as
// from single subtractions.
struct Splash {
    std::array<std::uint16_t, 3> first;
    std::array<std::array<float, 4>, 3> dent;
};

constexpr std::size_t run_start(std::size_t point) {
    return point + 4 > hex_points ? hex_points - 4 : point;
}

constexpr std::array<Splash, hex_points> splash = [] {
    std::array<Splash, hex_points> all{};
    for (std::size_t i = 0; i < hex_points; ++i) {
        // The points the drop touches, with their dents; a point is taken off once covered.
        std::array<std::size_t, 7> touched{};
        std::array<float, 7> dent{};
        std::size_t left = 0;
        touched[left] = i;
        dent[left++] = 1.2f;
        for (std::uint32_t j = 0; j < links[i].count; ++j) {
            touched[left] = links[i].to[j];
            dent[left++] = 0.6f;
        }
        for (std::size_t run = 0; run < 3; ++run) {
            // The first run starts one before the point; later ones at the lowest point left.
            std::size_t lowest = hex_points;
            for (std::size_t t = 0; t < left; ++t)
                lowest = touched[t] < lowest ? touched[t] : lowest;
            const std::size_t start = run == 0 ? run_start(i == 0 ? 0 : i - 1)
                                               : run_start(lowest == hex_points ? 0 : lowest);
            all[i].first[run] = static_cast<std::uint16_t>(start);
            for (std::size_t t = 0; t < left;) {
                if (touched[t] >= start && touched[t] < start + 4) {
                    all[i].dent[run][touched[t] - start] = dent[t];
                    --left;
                    touched[t] = touched[left];
                    dent[t] = dent[left];
                } else {
                    ++t;
                }
            }
        }
        if (left != 0) throw "a drop's points must lie in three runs of four";
    }
    return all;
}();

// The runs moved, where they can be, to lie within one cache line of the lists (which start
// lines): a run across two lines costs two accesses, and a later run that reads part of it must
// wait until it has been written to the cache. A run may take in points the drop does not
// touch, as they take 0, but never one of another run of the drop.
constexpr std::size_t line = ChaosState::Lattice::line_floats;

constexpr std::array<Splash, hex_points> placed = [] {
    std::array<Splash, hex_points> all = splash;
    for (Splash& s : all) {
        for (std::size_t run = 0; run < 3; ++run) {
            std::size_t lowest = 4;
            std::size_t highest = 0;
            for (std::size_t j = 0; j < 4; ++j) {
                if (s.dent[run][j] == 0.0f) continue;
                lowest = lowest < j ? lowest : j;
                highest = j;
            }
            const std::size_t first = s.first[run];
            for (std::size_t start = first + highest >= 3 ? first + highest - 3 : 0;
                 start <= first + lowest; ++start) {
                bool clear = start + 4 <= ChaosState::Lattice::list_size &&
                             start / line == (start + 3) / line;
                for (std::size_t other = 0; other < 3; ++other) {
                    if (other != run && s.first[other] < start + 4 && start < s.first[other] + 4u)
                        clear = false;
                }
                if (!clear) continue;
                std::array<float, 4> moved{};
                for (std::size_t j = lowest; j <= highest; ++j)
                    moved[first + j - start] = s.dent[run][j];
                s.first[run] = static_cast<std::uint16_t>(start);
                s.dent[run] = moved;
                break;
            }
        }
    }
    return all;
}();

// The runs' dents are a few patterns, shared, so that they take little cache and each is one
// aligned operand of a subtraction.
using Dents = std::array<float, 4>;
constexpr std::size_t most_patterns = 32;

struct Patterns {
    std::size_t count = 0;
    std::array<Dents, most_patterns> dent{};

    constexpr std::size_t find(const Dents& d) const {
        std::size_t k = 0;
        while (k < count && dent[k] != d)
            ++k;
        return k;
    }
};

constexpr Patterns patterns = [] {
    Patterns all;
    for (const Splash& s : placed) {
        for (const Dents& d : s.dent) {
            if (all.find(d) < all.count) continue;
            if (all.count == most_patterns) throw "too many dent patterns";
            all.dent[all.count++] = d;
        }
    }
    return all;
}();

// The patterns for the current heights and, half as deep (which is exact), for the previous
// ones.
struct alignas(16) PatternLists {
    std::array<Dents, patterns.count> now;
    std::array<Dents, patterns.count> before;
};

constexpr PatternLists dent_patterns = [] {
    PatternLists lists{};
    for (std::size_t k = 0; k < patterns.count; ++k) {
        for (std::size_t j = 0; j < 4; ++j) {
            lists.now[k][j] = patterns.dent[k][j];
            lists.before[k][j] = patterns.dent[k][j] * 0.5f;
        }
    }
    return lists;
}();

// A drop's three runs as byte offsets: of the run's first point in a list, and of its pattern
// in a pattern list. Landing a run is then a load, a subtraction and a store.
struct Landing {
    std::array<std::uint16_t, 3> first;
    std::array<std::uint16_t, 3> dents;
};

constexpr std::array<Landing, hex_points> landing = [] {
    std::array<Landing, hex_points> all{};
    for (std::size_t i = 0; i < hex_points; ++i) {
        for (std::size_t run = 0; run < 3; ++run) {
            all[i].first[run] = static_cast<std::uint16_t>(placed[i].first[run] * sizeof(float));
            all[i].dents[run] =
                static_cast<std::uint16_t>(patterns.find(placed[i].dent[run]) * sizeof(Dents));
        }
    }
    return all;
}();

// The points' positions as two lists, for loops that run in vector registers.
constexpr auto coordinates = [](float HexPoint::*axis) {
    std::array<float, hex_points> all{};
    for (std::size_t i = 0; i < hex_points; ++i)
        all[i] = hex_lattice.points[i].*axis;
    return all;
};
constexpr std::array<float, hex_points> point_x = coordinates(&HexPoint::x);
constexpr std::array<float, hex_points> point_y = coordinates(&HexPoint::y);

// The lattice point nearest (x, y); the earlier point wins a tie, and NaN distances never win.
std::uint32_t nearest_point(float x, float y) {
    std::uint32_t best = 0;
    float best_distance = std::numeric_limits<float>::infinity();
    for (std::uint32_t i = 0; i < hex_points; ++i) {
        const float dx = x - hex_lattice.points[i].x;
        const float dy = y - hex_lattice.points[i].y;
        const float d = dx * dx + dy * dy;
        if (d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

} // namespace

void ChaosState::Lattice::restart() {
    heights = {};
    fraction = 0.0f;
    clock = 0.0f;
}

// The largest draw, 1 - 2^-24, times the number of points still rounds below it, so every draw
// names a point and the truncation needs no bounds.
static_assert(static_cast<float>((1u << 24) - 1u) * 0x1p-24f * static_cast<float>(hex_points) <
              static_cast<float>(hex_points));

// `count` rain drops, each a dent at a random point and a shallower one around it. All positions
// are drawn first (the draws do not depend on the heights), then the drops land in their order.
void ChaosState::Lattice::drop(Rng& rng, int count) {
    const auto drops = static_cast<std::size_t>(count);
    std::array<float, chaos::max_events_per_step> draws;
    rng.units(std::span(draws).first(drops));
    std::array<std::uint32_t, chaos::max_events_per_step> at;
    for (std::size_t k = 0; k < drops; ++k) {
        // u x N lies in [0, N), where truncation is the floor.
        at[k] = static_cast<std::uint32_t>(draws[k] * static_cast<float>(hex_points));
    }
    const auto land = [](char* list, std::uint16_t first, const char* dents) {
        Floats4 run;
        Floats4 dent;
        std::memcpy(&run, list + first, sizeof run);
        std::memcpy(&dent, __builtin_assume_aligned(dents, alignof(Floats4)), sizeof dent);
        run -= dent;
        std::memcpy(list + first, &run, sizeof run);
    };
    char* const now_heights = reinterpret_cast<char*>(current().data());
    char* const before = reinterpret_cast<char*>(previous().data());
    const char* const now_dents = reinterpret_cast<const char*>(dent_patterns.now.data());
    const char* const before_dents = reinterpret_cast<const char*>(dent_patterns.before.data());
    for (std::size_t k = 0; k < drops; ++k) {
        const Landing& runs = landing[at[k]];
        for (std::size_t run = 0; run < 3; ++run) {
            land(now_heights, runs.first[run], now_dents + runs.dents[run]);
            land(before, runs.first[run], before_dents + runs.dents[run]);
        }
    }
}

// The band of points nearest the edge the direction 2πb comes from.
void ChaosState::Lattice::find_band(float b) {
    const float angle = chaos::two_pi * b;
    const float dx = maths::cos(angle);
    const float dy = maths::sin(angle);
    std::array<float, hex_points> projection;
    for (std::size_t i = 0; i < hex_points; ++i)
        projection[i] = point_x[i] * dx + point_y[i] * dy;
    // The smallest projection, NaN ignored, taken in eight interleaved runs so that it runs in
    // vector registers. Only a zero's sign could depend on the order, and the band test below
    // gives the same answer for either.
    constexpr std::size_t runs = 8;
    std::array<float, runs> lowest_of_run;
    lowest_of_run.fill(std::numeric_limits<float>::infinity());
    for (std::size_t i = 0; i < hex_points; ++i) {
        float& lowest = lowest_of_run[i % runs];
        lowest = projection[i] < lowest ? projection[i] : lowest;
    }
    float lowest = std::numeric_limits<float>::infinity();
    for (const float run_lowest : lowest_of_run)
        lowest = run_lowest < lowest ? run_lowest : lowest;
    band_size = 0;
    for (std::uint32_t i = 0; i < hex_points; ++i) {
        if (projection[i] - lowest < 0.45f) band[band_size++] = static_cast<std::uint16_t>(i);
    }
    band_known = true;
    band_b_bits = std::bit_cast<std::uint32_t>(b);
}

// `count` wave pushes, each lifting the band. All pushes of a step share the band; each point
// takes its pushes one after the other, as it would from separate pushes.
void ChaosState::Lattice::push_wave(float b, int count) {
    if (!band_known || std::bit_cast<std::uint32_t>(b) != band_b_bits) find_band(b);
    // The band in blocks of sixteen points whose heights stay in registers through all the
    // pushes: eight independent chains of additions. Places past the band's end lift nothing
    // that is written back.
    constexpr std::size_t block = 16;
    const std::size_t size = band_size;
    const auto now_heights = current();
    const auto before = previous();
    for (std::size_t first = 0; first < size; first += block) {
        const std::size_t points = std::min(block, size - first);
        std::array<float, block> lifted_now{};
        std::array<float, block> lifted_before{};
        for (std::size_t j = 0; j < points; ++j) {
            lifted_now[j] = now_heights[band[first + j]];
            lifted_before[j] = before[band[first + j]];
        }
        std::array<Floats4, block / 4> up_now;
        std::array<Floats4, block / 4> up_before;
        std::memcpy(up_now.data(), lifted_now.data(), sizeof up_now);
        std::memcpy(up_before.data(), lifted_before.data(), sizeof up_before);
        for (int k = 0; k < count; ++k) {
#pragma GCC unroll 4
            for (std::size_t v = 0; v < block / 4; ++v) {
                up_now[v] += 0.8f;
                up_before[v] += 0.5f;
            }
        }
        std::memcpy(lifted_now.data(), up_now.data(), sizeof up_now);
        std::memcpy(lifted_before.data(), up_before.data(), sizeof up_before);
        for (std::size_t j = 0; j < points; ++j) {
            now_heights[band[first + j]] = lifted_now[j];
            before[band[first + j]] = lifted_before[j];
        }
    }
}

// One simulation step: each point follows its own motion (damped) and the mean of its
// neighbours; the surface's mean height is then taken out so that it never drifts away.
void ChaosState::Lattice::simulate(float damp) {
    const float* __restrict now_heights = current().data();
    float* __restrict before = previous().data();
    float* __restrict next = scratch.data();
    const auto edge = [&](std::uint32_t i) {
        const float height = now_heights[i];
        float gaps = 0.0f;
        for (std::uint32_t j = 0; j < links[i].count; ++j)
            gaps += now_heights[links[i].to[j]] - height;
        next[i] = next_height(height, before[i], gaps, links[i].divisor, damp);
    };
    for (const Row& row : rows) {
        if (!row.inner) {
            for (std::uint32_t i = row.first; i < row.end; ++i)
                edge(i);
            continue;
        }
        edge(row.first);
        // The six neighbour rows of the inner points, each shifted by its fixed offset.
        std::array<const float*, 6> around{};
        for (std::size_t slot = 0; slot < 6; ++slot)
            around[slot] = now_heights + row.offsets[slot];
        for (std::ptrdiff_t i = row.first + 1; i + 1 < row.end; ++i) {
            const float height = now_heights[i];
            float gaps = 0.0f;
            gaps += around[0][i] - height;
            gaps += around[1][i] - height;
            gaps += around[2][i] - height;
            gaps += around[3][i] - height;
            gaps += around[4][i] - height;
            gaps += around[5][i] - height;
            next[i] = next_height(height, before[i], gaps, 6.0f, damp);
        }
        edge(row.end - 1);
    }
    // The mean is summed in list order: the order of the additions is part of the result.
    double sum = 0.0;
    for (std::size_t i = 0; i < hex_points; ++i)
        sum += static_cast<double>(next[i]);
    const auto mean = static_cast<float>(sum / static_cast<double>(hex_points));
    // The previous heights are no longer needed: the new ones take their place.
    for (std::size_t i = 0; i < hex_points; ++i)
        before[i] = next[i] - mean;
    now ^= 1u;
}

void ChaosState::Lattice::place_probes(float spread) {
    probe_spread = spread;
    const float reach = 3.2f * spread;
    for (std::size_t k = 0; k < probes.size(); ++k)
        probes[k] = nearest_point(reach * probe_cx[k], reach * probe_cy[k]);
}

ChaosState::Lattice::Due ChaosState::Lattice::advance(const ChaosInput& in, Rng& rng) {
    const float rate = chaos::forward_rate(in.rate);
    const float events_per_hz = wave ? 0.25f : 1.5f * in.b + 0.1f;
    clock += events_per_hz * rate * in.dt;
    int events = 0;
    chaos::run_events(clock, [&] { ++events; });
    if (events > 0) {
        if (wave)
            push_wave(in.b, events);
        else
            drop(rng, events);
    }

    const float due = fraction + rate * steps_per_second_per_hz * in.dt;
    const auto whole = saturating_cast<std::uint32_t>(std::floor(due));
    int steps = max_steps_per_tick;
    if (whole <= static_cast<std::uint32_t>(max_steps_per_tick)) {
        fraction = due - static_cast<float>(whole);
        steps = static_cast<int>(whole);
    } else {
        fraction = 0.0f; // the surplus is dropped
    }
    return {.steps = steps, .damp = 1.0f - ((1.0f - in.a) * 0.06f + 0.003f)};
}

Taps ChaosState::Lattice::read(const ChaosInput& in) {
    if (in.spread != probe_spread) place_probes(in.spread);
    return sample_lattice(probes, current(), previous(), fraction, wave ? 7.0f : 3.0f);
}

Taps ChaosState::Lattice::step(const ChaosInput& in, Rng& rng) {
    const Due due = advance(in, rng);
    for (int i = 0; i < due.steps; ++i)
        simulate(due.damp);
    return read(in);
}

} // namespace zentrel
