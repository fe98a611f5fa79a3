// Runs of draws as several chains side by side. xorshift32 is linear over GF(2): the state n
// draws on is a fixed 32 x 32 bit matrix times the state, that is the XOR of the matrix's
// images of the state's eight nibbles, each one of sixteen values worked out by the compiler.
// Each chain starts from the state the chains before it would reach and draws in its own lane.
#include "transpose.hpp"
#include "zentrel/numeric.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace zentrel {

namespace {

constexpr std::size_t chains = 8;
constexpr std::size_t chain_length = 8;
constexpr std::size_t block = chains * chain_length;
// Shorter runs are drawn one after the other: setting the chains up (and drawing a whole block
// for part of one) costs more than they save.
constexpr std::size_t shortest_block = 32;

// The state a number of draws on from each value of each nibble of a state.
using Jump = std::array<std::array<std::uint32_t, 16>, 8>;

constexpr Jump jump_of(std::size_t draws) {
    Jump table{};
    for (std::uint32_t nibble = 0; nibble < 8; ++nibble) {
        for (std::uint32_t value = 0; value < 16; ++value) {
            Rng rng{value << (4 * nibble)};
            for (std::size_t d = 0; d < draws; ++d)
                rng.next();
            table[nibble][value] = rng.state;
        }
    }
    return table;
}

// Chain c (from 1) starts c x chain_length draws on from chain 0, which starts at the state.
constexpr std::array<Jump, chains - 1> chain_starts = [] {
    std::array<Jump, chains - 1> all{};
    for (std::size_t c = 1; c < chains; ++c)
        all[c - 1] = jump_of(c * chain_length);
    return all;
}();

std::uint32_t jumped(const Jump& table, std::uint32_t state) {
    std::uint32_t to = 0;
    for (std::uint32_t nibble = 0; nibble < 8; ++nibble)
        to ^= table[nibble][(state >> (4 * nibble)) & 15u];
    return to;
}

// Four lanes: SSE2, which every x86-64 processor has, does the arithmetic and the transposition.
using Words = std::uint32_t __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));
using Floats = float __attribute__((vector_size(16)));
constexpr std::size_t halves = chains / 4;
static_assert(chains % 4 == 0 && chain_length % 4 == 0);

// `block` draws of `unit` from the chains' starts into `out`, in their order; returns the last
// new state.
std::uint32_t draw_block(const std::array<std::uint32_t, chains>& starts, float* out) {
    // Lane i of x[h] is chain 4h + i; steps[s][h] holds their draws at step s.
    std::array<Words, halves> x;
    for (std::size_t h = 0; h < halves; ++h)
        x[h] = Words{starts[4 * h], starts[4 * h + 1], starts[4 * h + 2], starts[4 * h + 3]};
    std::array<std::array<Floats, halves>, chain_length> steps;
    for (auto& step : steps) {
        for (std::size_t h = 0; h < halves; ++h) {
            x[h] ^= x[h] << 13;
            x[h] ^= x[h] >> 17;
            x[h] ^= x[h] << 5;
            // `unit` in every lane: the top 24 bits convert exactly as signed integers.
            step[h] = __builtin_convertvector(reinterpret_cast<Ints>(x[h] >> 8), Floats) * 0x1p-24f;
        }
    }
    // Four steps of four chains at a time, turned from step-major into chain-major order.
    for (std::size_t h = 0; h < halves; ++h) {
        for (std::size_t first = 0; first < chain_length; first += 4) {
            std::array<Floats, 4> runs{steps[first][h], steps[first + 1][h], steps[first + 2][h],
                                       steps[first + 3][h]};
            transpose(runs);
            for (std::size_t i = 0; i < 4; ++i)
                std::memcpy(out + (4 * h + i) * chain_length + first, &runs[i], sizeof(Floats));
        }
    }
    return x[halves - 1][3];
}

} // namespace

void Rng::units(std::span<float> out) {
    std::size_t done = 0;
    while (out.size() - done >= shortest_block) {
        const std::size_t count = std::min(block, out.size() - done);
        std::array<std::uint32_t, chains> starts;
        starts[0] = state;
        for (std::size_t c = 1; c < chains; ++c)
            starts[c] = jumped(chain_starts[c - 1], state);
        if (count == block) {
            state = draw_block(starts, out.data() + done);
        } else {
            // A shorter run takes the first draws of a block; it ends where the chain of its
            // last draw has drawn that far.
            std::array<float, block> drawn;
            (void)draw_block(starts, drawn.data());
            std::copy_n(drawn.begin(), count, out.begin() + static_cast<std::ptrdiff_t>(done));
            state = starts[(count - 1) / chain_length];
            for (std::size_t d = 0; d <= (count - 1) % chain_length; ++d)
                next();
        }
        done += count;
    }
    for (; done < out.size(); ++done)
        out[done] = unit();
}

} // namespace zentrel
